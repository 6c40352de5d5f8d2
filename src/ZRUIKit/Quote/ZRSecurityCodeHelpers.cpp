/*
 * Turns a code into its market, security class or US session through stateless lookups. The class
 * and session functions read the quote service's cache afresh on each call, so a result can change
 * once a quote arrives.
 */
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"

ZRMarketPrefix marketPrefixOfCode(const QString &code)
{
    const ZRMarketPrefix market = marketOfCode(code);
    return isMainlandMarket(market) ? kZRMarketSh : market;
}

bool isMainlandMarket(ZRMarketPrefix market)
{
    return market == kZRMarketSh || market == kZRMarketSz || market == kZRMarketBj;
}

uint8_t securityClassOfType3(int type3)
{
    // A type3 code has five digits: anything else is no classification.
    if (type3 < 10000 || type3 >= 100000)
        return 0;
    // The range check leaves a leading digit of 1 to 9, so the default branch can only be 9.
    switch (type3 / 10000) {
    case 1:
        return 1;
    case 2: {
        // 20206 splits into group 202 and kind 6 and gives 2; 20103 splits into 201 and 3 and
        // gives 7.
        const int group = type3 / 100 % 1000;
        const int kind = type3 % 100;
        const bool fund = (group == 201 && (kind == 2 || kind == 5)) || (group == 202 && (kind == 2 || kind == 6));
        return fund ? 2 : 7;
    }
    case 3:
    case 4:
    case 7:
        return 8;
    case 5:
        return 4;
    case 6:
        return 3;
    case 8:
        return 5;
    default: // 9
        return 6;
    }
}

uint8_t securityClassOfCode(const QString &code)
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || code.isEmpty())
        return 0;
    const std::optional<ZRQuoteTick> quote = service->getQuote(code);
    return quote ? securityClassOfType3(quote->third) : 0;
}

int usSessionOfCode(const QString &code)
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || code.isEmpty())
        return 0;
    // A quote whose status maps to session 0 does not end the search: the market-wide status is
    // asked next.
    if (const std::optional<ZRQuoteTick> quote = service->getQuote(code))
        if (const int session = usSessionOfStatus(quote->mktStatus); session != 0)
            return session;
    if (const std::optional<ZRMarketStatus> status = service->getMarketStatus(QStringLiteral("us")))
        return status->newSession;
    return 0;
}
