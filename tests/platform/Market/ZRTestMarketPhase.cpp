/*
 * Reduces a market and a moment to one phase, then derives from that phase the text, number and
 * description a status reports. status() ties the steps together: with no text given, at() finds
 * the phase by the clock; with one, kindOfStatus() reads it back from the text. The functions
 * share no state beyond a constant table of descriptions.
 */
#include "platform/Market/ZRTestMarketPhase.h"

#include "platform/Market/ZRTestCallAuction.h"
#include "platform/Market/ZRTestExtendedHours.h"
#include "platform/Market/ZRTestLanguage.h"
#include "platform/Market/ZRTestMarketClock.h"

namespace {

// By ZRTestMarketPhase::Kind.
const ZRTestTexts kPhaseTexts[] = {
    {"已收盘", "已收盤", "Closed"},         {"交易中", "交易中", "Trading"},
    {"午间休市", "午間休市", "Lunch Break"}, {"盘前交易", "盤前交易", "Pre-Market"},
    {"盘后交易", "盤後交易", "After Hours"}, {"夜盘交易", "夜盤交易", "Overnight"},
    {"盘前竞价", "盤前競價", "Pre-Opening"}, {"收盘竞价", "收盤競價", "Closing Auction"},
};

} // namespace

ZRTestMarketPhase::Kind ZRTestMarketPhase::at(const QString &market, qint64 msecsSinceEpoch)
{
    // Only New York has extended sessions. Its regular hours and closed times leave the switch and
    // are settled by the session table below.
    if (market == QLatin1String("us")) {
        switch (ZRTestExtendedHours::periodAt(msecsSinceEpoch)) {
        case ZRTestExtendedHours::PreMarket:
            return PreMarket;
        case ZRTestExtendedHours::AfterHours:
            return AfterHours;
        case ZRTestExtendedHours::Night:
            return Night;
        default:
            break;
        }
    }
    // Asked before the continuous sessions, because the loop below knows only Trading, LunchBreak
    // and Closed and would never report an auction.
    if (const std::optional<ZRTestCallAuction> auction = ZRTestCallAuction::running(market, msecsSinceEpoch))
        return auction->kind == ZRTestCallAuction::Opening ? OpeningAuction : ClosingAuction;
    const QDateTime local = ZRTestMarketClock::marketTime(market, msecsSinceEpoch);
    if (!ZRTestMarketClock::isTradingDay(market, local.date()))
        return Closed;
    const int minute = local.time().hour() * 60 + local.time().minute();
    const QList<ZRTestMarketClock::Session> sessions = ZRTestMarketClock::sessions(market, local.date());
    // Each session includes its opening minute and excludes its closing one. With sessions 570-720
    // and 780-960, minute 720 fails both session tests and falls in the gap before the second, so
    // it is LunchBreak; minute 780 is Trading and 960 is Closed.
    for (int i = 0; i < sessions.size(); ++i) {
        if (minute >= sessions.at(i).open && minute < sessions.at(i).close)
            return Trading;
        if (i > 0 && minute >= sessions.at(i - 1).close && minute < sessions.at(i).open)
            return LunchBreak;
    }
    return Closed;
}

// The order of the tests decides, since the words overlap: "HK_AFTER_AUCTION" also contains AFTER,
// and "US_PRE_OPEN" also contains OPEN. Case does not matter, and an empty or unknown text gives
// Closed.
ZRTestMarketPhase::Kind ZRTestMarketPhase::kindOfStatus(const QString &status)
{
    const QString upper = status.toUpper();
    if (upper.contains(QLatin1String("AFTER_AUCTION")))
        return ClosingAuction;
    if (upper.contains(QLatin1String("NIGHT")))
        return Night;
    if (upper.contains(QLatin1String("PRE")))
        return upper.startsWith(QLatin1String("HK_")) ? OpeningAuction : PreMarket;
    if (upper.contains(QLatin1String("AFTER")) || upper.contains(QLatin1String("POST")))
        return AfterHours;
    if (upper.contains(QLatin1String("LUNCH")))
        return LunchBreak;
    if (upper.contains(QLatin1String("OPEN")))
        return Trading;
    return Closed;
}

QString ZRTestMarketPhase::statusText(const QString &market, Kind kind)
{
    const QString prefix = market.toUpper() + QLatin1Char('_');
    switch (kind) {
    case Trading:
        return prefix + QStringLiteral("OPEN_NORMAL");
    case LunchBreak:
        return prefix + QStringLiteral("LUNCH_BREAK");
    case PreMarket:
        return prefix + QStringLiteral("PRE_OPEN");
    case AfterHours:
        return prefix + QStringLiteral("AFTER_HOURS");
    case Night:
        return prefix + QStringLiteral("NIGHT_NORMAL");
    // The same words as PreMarket; kindOfStatus() tells the two apart by the "HK_" prefix alone.
    case OpeningAuction:
        return prefix + QStringLiteral("PRE_OPEN");
    case ClosingAuction:
        return prefix + QStringLiteral("AFTER_AUCTION");
    default:
        return prefix + QStringLiteral("CLOSE_NORMAL");
    }
}

// These numbers are not the enum's own values: Trading is 1 in both, but LunchBreak is 2 in the
// enum and 6 here. Both auctions give 7, so the number alone does not separate them.
int ZRTestMarketPhase::statusType(Kind kind)
{
    switch (kind) {
    case Trading:
        return 1;
    case PreMarket:
        return 2;
    case AfterHours:
        return 3;
    case Night:
        return 4;
    case LunchBreak:
        return 6;
    case OpeningAuction:
    case ClosingAuction:
        return 7;
    default:
        return 5;
    }
}

QString ZRTestMarketPhase::description(Kind kind, const QString &language)
{
    // The kind is the row index, so the table must keep the enum's order and gain a row with each
    // new kind.
    return kPhaseTexts[kind].in(language);
}

QJsonObject ZRTestMarketPhase::status(const QString &market, qint64 msecsSinceEpoch, const QString &language,
                                      const QString &status)
{
    // A given text is reported unchanged and only its number and description are derived, so
    // "US_NIGHT_NORMAL" gives type 4 at any hour. "qtTime" still shows the moment passed in.
    const Kind kind = status.isEmpty() ? at(market, msecsSinceEpoch) : kindOfStatus(status);
    return QJsonObject{{QStringLiteral("market"), market},
                       {QStringLiteral("status"), status.isEmpty() ? statusText(market, kind) : status},
                       {QStringLiteral("statusType"), statusType(kind)},
                       {QStringLiteral("desc"), description(kind, language)},
                       {QStringLiteral("qtTime"), double(msecsSinceEpoch)},
                       {QStringLiteral("delay"), false}};
}
