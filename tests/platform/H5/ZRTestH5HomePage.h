#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class ZRTestHttpServer;

// "/h5/home/": the platform's home page as the client's home tab shows it.
// A market overview of the Harbour index and the leading securities at the
// moment of the request (name, code, last price, change and change in per
// cent, from the platform's market data), each row opening the security's
// quote page in the client through the bridge's "goto_page"; the platform's
// notices, each opening its help article; and a line of quick links. Colours
// follow the scheme the client sets (CSS system colours), changes the trend
// (up red, down green, the client's default scheme).
class ZRTestH5HomePage
{
public:
    static constexpr const char *kPath = "/h5/home/";

    // The platform's quote object of a code ("name", "price" and "pClose"
    // in thousandths).
    using QuoteLookup = std::function<QJsonObject(const QString &code)>;

    static void attach(ZRTestHttpServer &server, QuoteLookup quotes);
    // The codes of the overview, in order.
    static QList<QString> overviewCodes();
    static QByteArray page(const QList<QJsonObject> &quotes);
};
