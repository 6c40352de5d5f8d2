/*
 * Keeps at most one live subscription, marked by a non-zero id; follow() and the destructor both
 * end it through stop().
 */
#include "ZRUIKit/Quote/ZRQuoteCodeSubscription.h"

#include <utility>

ZRQuoteCodeSubscription::ZRQuoteCodeSubscription(Method subscribe, Method unsubscribe, QString tag)
    : m_subscribe(subscribe)
    , m_unsubscribe(unsubscribe)
    , m_tag(std::move(tag))
{
}

ZRQuoteCodeSubscription::~ZRQuoteCodeSubscription()
{
    stop();
}

bool ZRQuoteCodeSubscription::follow(const QString &code)
{
    if (code.isEmpty() || code == m_code)
        return false;
    stop();
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return true;
    // Stored only once a service exists, so a follow() that found none can be repeated with the
    // same code.
    m_code = code;
    m_subscriberId = service->generateSubscriberId();
    service->setSubscriberTag(m_subscriberId, m_tag);
    (service->*m_subscribe)(m_subscriberId, {m_code});
    return true;
}

void ZRQuoteCodeSubscription::stop()
{
    // Counts even with nothing subscribed, so replies stamped before any stop() are told apart.
    ++m_generation;
    if (m_subscriberId != 0) {
        if (IZRQuoteDataService *service = IZRQuoteDataService::instance())
            (service->*m_unsubscribe)(m_subscriberId, {m_code});
        m_subscriberId = 0;
    }
    m_code.clear();
}
