#pragma once

#include "ZRUIKit/Quote/ZRQuoteCodeSubscription.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QString>

#include <memory>

class ZRBrokerQueueWidget;
class ZRMessageBody;
struct ZRBrokerQueue;

// The broker queue panel's data: one "bq" subscription of the quote data
// service for one code. Whenever message 256 names the code on "bq" it
// re-reads the service's cached queue and hands it to the widget; it never
// asks over HTTP nor parses push frames. Made by the widget as its child.
class ZRUIKIT_EXPORT ZRBrokerQueueDataProvider : public QObject
{
    Q_OBJECT
public:
    ZRBrokerQueueDataProvider(ZRBrokerQueueWidget *widget, QObject *parent);
    ~ZRBrokerQueueDataProvider() override;

    // Follows the code; the old subscription ends under its id first. The
    // code already followed is read again from the cache (the widget has
    // just cleared its rows); an empty code changes nothing.
    void subscribe(const QString &code);
    void unsubscribe();
    QString currentCode() const;

private:
    void refreshFromCache();
    void applyBrokerQueue(const ZRBrokerQueue &queue);
    void onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body);

    ZRBrokerQueueWidget *m_widget;
    ZRQuoteCodeSubscription m_subscription;
};
