#pragma once
// What a market is doing at a moment by its own clock, and the status the
// quotes API and the "mkt" pushes report for it: Hong Kong and the mainland
// trade their two sessions with a lunch break between them; New York has
// its pre-market, regular, after-hours and night sessions
// (ZRTestExtendedHours). Status texts name their session the way the
// client reads them ("US_PRE_OPEN", "HK_OPEN_NORMAL", "HK_LUNCH_BREAK", ...);
// descriptions come in "zhCn", "zhTc" or "en".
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
    };

    static Kind at(const QString &market, qint64 msecsSinceEpoch);
    // The kind a status text names (as the client reads it: night, pre, after, lunch, open, else closed).
    static Kind kindOfStatus(const QString &status);
    static QString statusText(const QString &market, Kind kind);
    static int statusType(Kind kind);
    static QString description(Kind kind, const QString &language);
    // {"market", "status", "statusType", "desc", "qtTime", "delay"}; `status`
    // names the session instead of the clock when it is not empty.
    static QJsonObject status(const QString &market, qint64 msecsSinceEpoch, const QString &language,
                              const QString &status = {});
};
