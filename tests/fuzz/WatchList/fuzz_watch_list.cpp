// Watch-list document reader: the groups come from a JSON text inside the
// reply, so the input is tried both as the whole reply and as that text.
#include "ZRFuzzSupport.h"

#include "ZRBizData/WatchList/ZRGroupBriefFund.h"
#include "ZRBizData/WatchList/ZRGroupBriefSecu.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void check(const QJsonObject &reply, qsizetype size)
{
    const ZRWatchListGroups doc = ZRWatchListGroups::fromJson(reply);
    const QJsonValue groups = reply.value(QLatin1StringView("groups"));
    ZR_FUZZ_CHECK(doc.groupsRaw == (groups.isString() ? groups.toString() : QString()));
    const QJsonDocument parsed = QJsonDocument::fromJson(doc.groupsRaw.toUtf8());
    ZR_FUZZ_CHECK(doc.parsedGroups.size() == (parsed.isArray() ? parsed.array().size() : 0));
    // Per group its line, at most 30 stock lines and the count line (texts
    // from the reply add the line breaks they hold).
    const auto breaks = [](const QString &t) { return t.count(QLatin1Char('\n')); };
    qsizetype lines = 5 + breaks(doc.uin) + breaks(doc.groupsRaw);
    for (const ZRSecuGroup &g : doc.parsedGroups) {
        lines += 1 + breaks(g.group_name);
        for (qsizetype i = 0; i < qMin<qsizetype>(g.stocks.size(), 30); ++i)
            lines += 1 + breaks(g.stocks.at(i).symbol) + breaks(g.stocks.at(i).remarkName);
        lines += g.stocks.size() > 30 ? 1 : 0;
    }
    ZR_FUZZ_CHECK(doc.toDisplayString().count(QLatin1Char('\n')) + 1 == lines);
    ZR_FUZZ_CHECK(ZRGroupBriefSecu::fromJson(reply).toDisplayString().size() < 64 * 1024 + 64 * size);
    ZR_FUZZ_CHECK(ZRGroupBriefFund::fromJson(reply).toDisplayString().size() < 64 * 1024 + 64 * size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = zrfuzz::bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    check(doc.isObject() ? doc.object() : QJsonObject(), qsizetype(size));
    check(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("groups"), QString::fromUtf8(bytes)}},
          qsizetype(size));
    return 0;
}
