// Corporate-action dots, reminders, IPO calendar and holiday readers.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRActionDot.h"
#include "ZRBizData/Quote/Model/ZRActionReminderItem.h"
#include "ZRBizData/Quote/Model/ZRHolidayItem.h"
#include "ZRBizData/Quote/Model/ZRIPOCalendar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// One reply object goes through four readers, and input that is not a JSON object becomes an empty
// one, so each reader also meets a reply with no fields. Display texts are checked by exact line
// count or by a size limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();

    const ZRActionDot dots = ZRActionDot::fromJson(o);
    const QJsonValue list = o.value(QLatin1StringView("list"));
    // A missing or non-array "list" must give no dots, and an array must give one dot per element,
    // even for a malformed element.
    ZR_FUZZ_CHECK(dots.list.size() == (list.isArray() ? list.toArray().size() : 0));
    // The header and one line per action of the first ten dots (a text from
    // the reply adds the line breaks it holds).
    const auto breaks = [](const QString &t) { return t.count(QLatin1Char('\n')); };
    // Two dots with 2 and 1 actions, one description holding a line break, give 1 + 2 + 1 + 1 = 5.
    qsizetype lines = 1;
    for (qsizetype i = 0; i < qMin<qsizetype>(dots.list.size(), 10); ++i) {
        for (const ZRActionItem &action : dots.list.at(i).actionList)
            lines += 1 + breaks(action.desc);
    }
    ZR_FUZZ_CHECK(dots.toDisplayString().count(QLatin1Char('\n')) + 1 == lines);

    const ZRIPOCalendar ipo = ZRIPOCalendar::fromJson(o);
    // Six fixed breaks make seven lines; the four date texts may carry their own.
    ZR_FUZZ_CHECK(ipo.toDisplayString().count(QLatin1Char('\n'))
                  == 6 + breaks(ipo.issueDate) + breaks(ipo.applicationOpen) + breaks(ipo.applicationClose)
                         + breaks(ipo.greyMarketDate));
    ZR_FUZZ_CHECK(ZRActionReminderItem::fromJson(o).toDisplayString().size() < 1024 + 4 * qsizetype(size));
    ZR_FUZZ_CHECK(ZRHolidayItem::fromJson(o).toDisplayString().size() < 1024 + 4 * qsizetype(size));
    return 0;
}
