/*
 * Picks the section a one-day time-share chart opens in and works out the width of its minute
 * slots. The section comes from a process-wide manual pick if there is one, else from a session
 * number drawn from the cached quote and the cached US market status; the night check comes last
 * in both cases. The manual pick is the one piece of state kept here and has no lock, so callers
 * must stay on one thread.
 */
#include "ZRUIKit/Chart/ZRChartSession.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"

#include <algorithm>

namespace {

constexpr int kSessionNone = 0;
constexpr int kSessionPre = 1;
constexpr int kSessionPost = 2;
constexpr int kSessionNight = 3;
constexpr int kSessionTrading = 4;
constexpr int kSessionClosed = 7;

struct ManualSection
{
    bool chosen = false;
    ZRMinutePeriod section = ZRMinutePeriod::Intraday;
};

ManualSection &manualSection()
{
    static ManualSection manual;
    return manual;
}

bool isUsCode(const QString &code)
{
    return code.startsWith(QLatin1StringView("us"));
}

} // namespace

ZRMinutePeriod timeShareSectionOfSession(int session)
{
    switch (session) {
    case kSessionPre:
        return ZRMinutePeriod::Pre;
    case kSessionPost:
        return ZRMinutePeriod::Post;
    case kSessionNight:
        return ZRMinutePeriod::Night;
    default:
        return ZRMinutePeriod::Intraday;
    }
}

namespace {

// None and closed leave the answer to the other source; regular trading counts as an answer.
bool sessionSaysSomething(int session)
{
    return session != kSessionNone && session != kSessionClosed;
}

} // namespace

bool manualTimeShareSectionChosen()
{
    return manualSection().chosen;
}

void chooseManualTimeShareSection(ZRMinutePeriod section)
{
    // Nothing sets chosen back to false, so a later pick can change the section but not return to
    // automatic choice.
    manualSection() = {true, section};
}

int timeShareSessionOfCode(const QString &code)
{
    if (!isUsCode(code))
        return kSessionTrading;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return kSessionNone;
    const std::optional<ZRQuoteTick> quote = service->getQuote(code);
    const int own = quote ? usSessionOfStatus(quote->mktStatus) : kSessionNone;
    const std::optional<ZRMarketStatus> market = service->getMarketStatus(QStringLiteral("us"));
    const int us = market ? market->newSession : kSessionNone;
    if (sessionSaysSomething(own))
        return own;
    if (sessionSaysSomething(us))
        return us;
    // Both sides are now none or closed. A closed quote (7) stays 7 without a market status, while
    // a quote without a session takes the market's 0 or 7. Earlier, a closed quote with the market
    // at 2 has already returned 2.
    return own != kSessionNone ? own : us;
}

bool nightSessionAvailable(const QString &code)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return true;
    const std::optional<ZRQuoteTick> quote = service->getQuote(code);
    if (!quote)
        return true;
    const QJsonObject &raw = quote->raw;
    // Presence is tested on the raw JSON because a plain false flag cannot tell "absent" from "not
    // available". One of the three keys is enough to make the channel's flag count.
    if (!raw.contains(QLatin1StringView("nightTrading")) && !raw.contains(QLatin1StringView("alphaNightTrading"))
        && !raw.contains(QLatin1StringView("betaNightTrading")))
        return true;
    IZRUserDataService *user = IZRUserDataService::instance();
    const std::string channel = user ? user->upstream() : std::string();
    if (channel == "AL")
        return quote->alphaNightTrading;
    if (channel == "BT")
        return quote->betaNightTrading;
    return quote->nightTrading;
}

bool quoteSessionKnown(const QString &code)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return false;
    const std::optional<ZRQuoteTick> quote = service->getQuote(code);
    return quote && usSessionOfStatus(quote->mktStatus) != kSessionNone;
}

ZRMinutePeriod currentSessionPeriod(const QString &code)
{
    if (!isUsCode(code))
        return ZRMinutePeriod::Intraday;
    ZRMinutePeriod period = manualSection().section;
    if (!manualSection().chosen) {
        const int session = timeShareSessionOfCode(code);
        period = timeShareSectionOfSession(session);
        ZRLOG_INFO(Quote, "[tshare] currentSessionPeriod code={} session={} -> ts={}", code, session, int(period));
    }
    // Also a night section picked on another code.
    if (period == ZRMinutePeriod::Night && !nightSessionAvailable(code))
        period = ZRMinutePeriod::Intraday;
    return period;
}

double timeShareBarWidth(double width, int slots, int points)
{
    // The negated comparison also catches NaN.
    if (!(width > 0))
        return 8;
    // The step is the gap between neighbours, so 391 slots over 780 px give 780 / 390 = 2. The
    // branch for fewer than three keeps a single slot from dividing by zero.
    if (slots > 0)
        return slots < 3 ? width : width / (slots - 1);
    // Five points over 400 px would be 100 px apart and are held to 8; 101 points give 4.
    return std::min(points < 3 ? width : width / (points - 1), 8.0);
}
