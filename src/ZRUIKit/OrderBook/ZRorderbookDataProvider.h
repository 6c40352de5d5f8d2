#pragma once

#include "ZRUIKit/Quote/ZRQuoteCodeSubscription.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QString>

#include <memory>

class ZRMessageBody;
class ZROrderbookWidget;
struct ZROrderbook;

// The order book ladder's data: one "ob" subscription of the quote data
// service for one code. Whenever message 256 names the code on "ob" it
// re-reads the service's cached book and hands its levels to the widget; it
// never parses push frames. Made by the widget as its child.
class ZRUIKIT_EXPORT ZRorderbookDataProvider : public QObject
{
    Q_OBJECT
public:
    ZRorderbookDataProvider(ZROrderbookWidget *widget, QObject *parent);
    ~ZRorderbookDataProvider() override;

    // Follows the code: nothing for an empty code or the code followed;
    // otherwise the old subscription ends under its id first. No cache read:
    // the service replays cached keys to a new subscriber.
    void subscribe(const QString &code);
    void unsubscribe();
    QString currentCode() const;
    // Asks the service for a fresh snapshot over HTTP; applied when it comes
    // back for the code still followed.
    void forceRefreshOrderbook();

private:
    void applyOrderbook(const ZROrderbook &book);
    void onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body);
    void refreshFromCache();

    ZROrderbookWidget *m_widget;
    ZRQuoteCodeSubscription m_subscription;
};
