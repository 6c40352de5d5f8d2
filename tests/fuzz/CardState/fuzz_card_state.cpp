// Saved card state: any stored bytes restore into a card without harm, and a
// restored code comes back trimmed from saveState. The watch-list and brief
// cards take the same bytes as their own state and save it back whole.
#include "ZRFuzzSupport.h"

#include "ZRQuote/Components/ZRBriefModule.h"
#include "ZRQuote/Components/ZRWatchListModule.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/Card/ZRPlaceholderComponentModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace {

void fuzzWatchListState(const QJsonObject &json, QWidget *host)
{
    ZRWatchListModule module;
    module.createView(host);
    module.restoreState(json);
    const QJsonObject saved = module.saveState();
    // The number of saved keys does not depend on what was restored, so a key added to saveState
    // has to be counted here.
    ZR_FUZZ_CHECK(saved.size() == 6);
    for (const char *key : {"configKey", "displayMode", "columnLayout", "activation", "changeStyle"})
        ZR_FUZZ_CHECK(saved.value(QLatin1String(key)).isString());
    // The other four strings may be empty, but a display mode must remain even when the input has
    // none or a wrong one.
    ZR_FUZZ_CHECK(!saved.value(QStringLiteral("displayMode")).toString().isEmpty());
    for (const QJsonValue &metric : saved.value(QStringLiteral("metrics")).toArray())
        ZR_FUZZ_CHECK(metric.isString() && !metric.toString().isEmpty());
    module.onDetached();
}

void fuzzBriefState(const QJsonObject &json, QWidget *host)
{
    // The code given here is what keeps the saved code non-empty when the input brings none.
    ZRBriefModule module(QStringLiteral("hk00700"));
    module.createView(host);
    module.restoreState(json);
    const QJsonObject saved = module.saveState();
    ZR_FUZZ_CHECK(!saved.value(QStringLiteral("code")).toString().isEmpty());
    // The key's presence alone carries the flag: it is written only when the user's choice is set.
    ZR_FUZZ_CHECK(saved.contains(QStringLiteral("expandedByUser")) == module.expandedByUser());
    // The first restore may drop or mend wild values, so the round trip compares two saved states,
    // not the input. This second module never gets a view, so restoring and saving must work
    // without one.
    ZRBriefModule again(QStringLiteral("hk00700"));
    again.restoreState(saved);
    ZR_FUZZ_CHECK(again.saveState() == saved);
    module.onDetached();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    // Arrays and unreadable bytes become an empty object, which tests restoring from no state at
    // all.
    const QJsonObject json = doc.isObject() ? doc.object() : QJsonObject();
    ZRCardFrame card(std::make_unique<ZRPlaceholderComponentModule>(QStringLiteral("fuzz.card"), true),
                     QStringLiteral("fuzz.card"), QStringLiteral("Fuzz"), 1);
    card.restoreState(json);
    const QJsonObject saved = card.saveState();
    // A code of "  hk00700 " must come back as "hk00700". One that is blank or not a string gives
    // an empty text here, and then only the type of the saved code is checked.
    const QString code = json.value(QStringLiteral("code")).toString().trimmed();
    ZR_FUZZ_CHECK(saved.value(QStringLiteral("code")).isString());
    if (!code.isEmpty())
        ZR_FUZZ_CHECK(saved.value(QStringLiteral("code")).toString() == code);
    ZR_FUZZ_CHECK(!saved.contains(QStringLiteral("state")));

    // Declared before the calls so that it outlives both modules, which are local to them.
    QWidget host;
    fuzzWatchListState(json, &host);
    fuzzBriefState(json, &host);
    return 0;
}
