#pragma once

// One subscriber id of the quote data service following one code on one kind
// of push: what every quote panel's data object holds. A new code ends the
// old subscription under the old id before the new one starts under a fresh
// id; the generation counts every change, so a reply stamped with an older
// generation belongs to a code no longer followed. Main thread only.
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

class ZRUIKIT_EXPORT ZRQuoteCodeSubscription
{
public:
    using Method = void (IZRQuoteDataService::*)(quint64, const IZRQuoteDataService::Codes &);

    ZRQuoteCodeSubscription(Method subscribe, Method unsubscribe, QString tag);
    ~ZRQuoteCodeSubscription();
    ZRQuoteCodeSubscription(const ZRQuoteCodeSubscription &) = delete;
    ZRQuoteCodeSubscription &operator=(const ZRQuoteCodeSubscription &) = delete;

    // Follows the code: nothing for an empty code or the code already
    // followed (exact comparison); otherwise stop(), then, with a service,
    // a fresh id named by the tag subscribes the code. True when it changed.
    bool follow(const QString &code);
    // Ends the subscription (when there is one and the service lives) and
    // forgets the code.
    void stop();

    const QString &code() const { return m_code; }
    quint64 subscriberId() const { return m_subscriberId; }
    quint64 generation() const { return m_generation; }

private:
    Method m_subscribe;
    Method m_unsubscribe;
    QString m_tag;
    QString m_code;
    quint64 m_subscriberId = 0;
    quint64 m_generation = 0;
};
