#pragma once
// The moving part of a security's quote at a moment, shared by the quotes
// API and the quote pushes ("qt", "mqt", "pqt", "qt_nt"), so a fetched and a
// pushed quote agree: the last trade of the code's walk, the day's open,
// high, low, volume and turnover so far (the sums of its trades), the
// previous close, and for US codes the pre-market, after-hours and night
// session quotes from the extended hours. Prices in thousandths (power 3).
#include <QJsonObject>
#include <QString>

#include <optional>

class ZRTestLiveQuote
{
public:
    static constexpr int kPower = 3;

    // "price", "preClose", "pClose", "chg", "chgVal", "chgPct", "open",
    // "high", "low", "vol", "turnover", "avg", "amp", "power", "qtDate",
    // "qtTime", "mktStatus" and "mktStatusDesc" (in the language tag; the
    // status text `status` when not empty, else the market's clock).
    static QJsonObject regular(const QString &code, qint64 msecsSinceEpoch, const QString &language = {},
                               const QString &status = {});
    // A US code's "prepost" quote outside regular hours (as the status text
    // `status` names them when not empty, else New York's clock): the newest
    // of its pre-market (type 2) and after-hours (type 3) sessions begun by then.
    static std::optional<QJsonObject> prePost(const QString &code, qint64 msecsSinceEpoch, const QString &status = {});
    // A US code's "nightQuote": its newest night session begun by then.
    static std::optional<QJsonObject> night(const QString &code, qint64 msecsSinceEpoch);
    // The price the security trades at now, in thousandths: a US code's
    // extended session while one runs (the night only for codes traded
    // overnight), else the regular sessions' last trade. Order books and
    // fills stand on it.
    static qint64 lastTrade(const QString &code, qint64 msecsSinceEpoch);
    // Whether the code trades at the moment: its market in a session (New
    // York's pre-market and after-hours too, the night for codes traded
    // overnight; a call auction is part of its session).
    static bool isTrading(const QString &code, qint64 msecsSinceEpoch);
    // The moment a code's book and broker queue stand at: the moment itself
    // while it trades, else that of its last regular trade, so outside the
    // sessions they stand still as the close left them.
    static qint64 standingMoment(const QString &code, qint64 msecsSinceEpoch);
};
