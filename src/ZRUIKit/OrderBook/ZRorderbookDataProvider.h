#pragma once

#include "ZRUIKit/OrderBook/ZRorderbookLevel.h"
#include "ZRUIKit/Quote/ZRQuoteCodeSubscription.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class ZRMessageBody;
class ZROrderbookWidget;
struct ZROrderbook;
struct ZROrderbookItem;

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
    // The ladder's levels of a book's items, in the order sent: each price
    // divided by 10 to the power (a power above 18 as 18; 0 or less: as sent).
    static QList<ZRorderbookLevel> levelsOf(const QList<ZROrderbookItem> &items, int power);

private:
    void applyOrderbook(const ZROrderbook &book);
    void onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body);
    void refreshFromCache();

    ZROrderbookWidget *m_widget;
    ZRQuoteCodeSubscription m_subscription;
};
