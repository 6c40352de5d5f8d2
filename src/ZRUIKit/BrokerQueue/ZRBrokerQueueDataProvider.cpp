/*
 * Uses quote pushes as a mere signal: when one matches the followed code, the queue is read from
 * the quote service's cache and passed to the widget. The followed code lives in m_subscription
 * alone, and both the push filter and the last check before the widget compare with it.
 */
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueDataProvider.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"

ZRBrokerQueueDataProvider::ZRBrokerQueueDataProvider(ZRBrokerQueueWidget *widget, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_subscription(&IZRQuoteDataService::subscribeBrokerQueue, &IZRQuoteDataService::unsubscribeBrokerQueue,
                     QStringLiteral("ZRBrokerQueueDataProvider:broker"))
{
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onQuotePushNotify(body); }, this);
}

ZRBrokerQueueDataProvider::~ZRBrokerQueueDataProvider()
{
    // Messages stop first, so no push can start a cache read while the subscription ends. The
    // widget is not touched here, as it may already be in its own destruction when it deletes this
    // child.
    IZRMessageDispatch::unBind(this);
    unsubscribe();
}

void ZRBrokerQueueDataProvider::subscribe(const QString &code)
{
    // No push may come for hours for a quiet stock: what the cache holds shows now.
    if (!code.isEmpty() && code == m_subscription.code())
        refreshFromCache();
    else
        m_subscription.follow(code);
}

void ZRBrokerQueueDataProvider::unsubscribe()
{
    m_subscription.stop();
}

QString ZRBrokerQueueDataProvider::currentCode() const
{
    return m_subscription.code();
}

void ZRBrokerQueueDataProvider::refreshFromCache()
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (m_subscription.code().isEmpty() || !service)
        return;
    // Nothing cached leaves the widget's rows as they are.
    if (const std::optional<ZRBrokerQueue> queue = service->getBrokerQueue(m_subscription.code()))
        applyBrokerQueue(*queue);
}

void ZRBrokerQueueDataProvider::applyBrokerQueue(const ZRBrokerQueue &queue)
{
    // A queue filed under another code is dropped and does not reach the panel.
    if (m_widget && queue.code == m_subscription.code())
        m_widget->setBrokerQueue(queue);
}

void ZRBrokerQueueDataProvider::onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body)
{
    if (!m_subscription.code().isEmpty() && brokerQueuePushMatches(body, m_subscription.code()))
        refreshFromCache();
}
