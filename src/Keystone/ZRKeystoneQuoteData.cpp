#include "Keystone/ZRKeystoneQuoteData.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"

namespace {

constexpr char kDeveloperCodesVariable[] = "ZR_QUOTE_CODES";

} // namespace

QStringList ZRKeystoneQuoteData::developerCodes()
{
    QStringList codes;
    for (const QString &code : qEnvironmentVariable(kDeveloperCodesVariable).split(QLatin1Char(','))) {
        const QString trimmed = code.trimmed();
        if (!trimmed.isEmpty())
            codes.append(trimmed);
    }
    return codes;
}

void ZRKeystoneQuoteData::onLogin()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const QStringList codes = developerCodes();
    // The service keeps subscriptions across logins.
    if (!service || codes.isEmpty() || service == m_subscribedOn)
        return;
    m_subscribedOn = service;
    m_subscriber = service->generateSubscriberId();
    service->setSubscriberTag(m_subscriber, QStringLiteral("host:developer-codes"));
    service->subscribeQuote(m_subscriber, codes);
    ZRLOG_INFO(Quote, "[host] quote pushes subscribed for {} codes from {}", codes.size(), kDeveloperCodesVariable);
}
