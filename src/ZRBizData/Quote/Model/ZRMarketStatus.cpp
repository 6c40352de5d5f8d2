/*
 * Builds a market's state from a JSON object that may carry its status texts under either of two
 * pairs of names. Each text is split at its last underscore; the head becomes a session number,
 * and the tail of the current text stands in for an empty description.
 */
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/ZRSessionType.h"

#include <QStringList>

namespace {

struct StatusText {
    QString head;
    QString detail;
};

StatusText splitStatus(const QString &status)
{
    // "A_B_C" gives head "A_B" and detail "C"; a text without an underscore is all head.
    const qsizetype at = status.lastIndexOf(QLatin1Char('_'));
    if (at < 0)
        return {status, QString()};
    return {status.left(at), status.mid(at + 1)};
}

qint32 sessionOf(const QString &head)
{
    // An empty head, from an empty status or one like "_X", is session 0 without a lookup.
    return head.isEmpty() ? 0 : zrSessionTypeFromStatus(head);
}

} // namespace

ZRMarketStatus ZRMarketStatus::fromJson(const QJsonObject &o)
{
    ZRMarketStatus v;
    v.market = zrReadText(o, "market");
    v.statusType = zrReadInteger(o, "statusType");

    QString current = zrReadText(o, "new");
    QString previous = zrReadText(o, "old");
    // The second pair counts only when both texts of the first are empty. With "old" alone filled,
    // the current text stays empty and newSession is 0.
    if (current.isEmpty() && previous.isEmpty()) {
        current = zrReadText(o, "status");
        previous = zrReadText(o, "oldStatus");
    }
    const StatusText now = splitStatus(current);
    v.oldSession = sessionOf(splitStatus(previous).head);
    v.newSession = sessionOf(now.head);

    v.desc = zrReadText(o, "desc");
    if (v.desc.isEmpty())
        v.desc = now.detail;
    v.delay = zrReadFlag(o, "delay");
    v.qtTime = zrReadWhole(o, "qtTime");
    return v;
}

QString ZRMarketStatus::toDisplayString() const
{
    const QStringList lines{zrFieldLineText("market", market),
                            zrFieldLineInt("statusType", statusType),
                            zrFieldLineText("oldSession", zrSessionTypeText(static_cast<quint32>(oldSession))),
                            zrFieldLineText("newSession", zrSessionTypeText(static_cast<quint32>(newSession))),
                            zrFieldLineText("desc", desc),
                            zrFieldLineBool("delay", delay)};
    return QStringLiteral("=== ZRMarketStatus ===\n") + lines.join(QLatin1Char('\n'));
}
