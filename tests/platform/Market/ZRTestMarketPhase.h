#pragma once
// What a market is doing at a moment by its own clock, and the status the
// quotes API and the "mkt" pushes report for it: Hong Kong and the mainland
// trade their two sessions with a lunch break between them, Hong Kong with
// its pre-opening session before them and its closing auction after them
// (ZRTestCallAuction); New York has its pre-market, regular, after-hours
// and night sessions (ZRTestExtendedHours). Status texts name their session
// with the words the client reads them by ("US_PRE_OPEN", "HK_OPEN_NORMAL",
// "HK_LUNCH_BREAK"; Hong Kong's auctions "HK_PRE_OPEN", a pre-market, and
// "HK_AFTER_AUCTION", after its continuous sessions); descriptions come in
// "zhCn", "zhTc" or "en".
#include <QJsonObject>
#include <QString>

class ZRTestMarketPhase
{
public:
    enum Kind {
        Closed,
        Trading,
        LunchBreak,
        PreMarket,
        AfterHours,
        Night,
        OpeningAuction, // Hong Kong's pre-opening session
        ClosingAuction, // Hong Kong's closing auction
    };

    static Kind at(const QString &market, qint64 msecsSinceEpoch);
    // The kind a status text names (as the client reads it: night, pre,
    // after, lunch, open, else closed; an auction after the sessions first,
    // Hong Kong's pre-market its pre-opening session).
    static Kind kindOfStatus(const QString &status);
    static QString statusText(const QString &market, Kind kind);
    static int statusType(Kind kind);
    static QString description(Kind kind, const QString &language);
    // {"market", "status", "statusType", "desc", "qtTime", "delay"}; `status`
    // names the session instead of the clock when it is not empty.
    static QJsonObject status(const QString &market, qint64 msecsSinceEpoch, const QString &language,
                              const QString &status = {});
};
