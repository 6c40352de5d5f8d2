// The order ticket's saved form: any JSON object through restoreState. What
// saveState then writes has exactly the twelve keys of the saved form, buy
// or sell as the direction, a known follow mode and a flag that agrees with
// it, and reads back to the same form.
#include "ZRFuzzSupport.h"

#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

ZROrderPanelWidget &fuzzPanel()
{
    static ZROrderPanelWidget *panel = [] {
        zrfuzz::ensureApp();
        return new ZROrderPanelWidget;
    }();
    return *panel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    if (!document.isObject())
        return 0;
    ZROrderPanelWidget &panel = fuzzPanel();
    panel.restoreState(document.object());
    const QJsonObject saved = panel.saveState();

    static const QStringList kKeys = {"code",  "direction", "expType",        "followPrice",
                                      "orderStateVersion", "orderType", "price", "priceFollow",
                                      "quantity", "quantityNeedsQuoteInit", "sessionUserChosen", "timeInForce"};
    QStringList keys = saved.keys();
    keys.sort();
    QStringList expected = kKeys;
    expected.sort();
    ZR_FUZZ_CHECK(keys == expected);
    const int direction = saved.value(QStringLiteral("direction")).toInt();
    ZR_FUZZ_CHECK(direction == 1 || direction == 2);
    const int follow = saved.value(QStringLiteral("priceFollow")).toInt(-1);
    ZR_FUZZ_CHECK(follow >= 0 && follow <= 4);
    ZR_FUZZ_CHECK(saved.value(QStringLiteral("followPrice")).toBool() == (follow != 0));
    ZR_FUZZ_CHECK(saved.value(QStringLiteral("orderStateVersion")).toInt() == 2);

    panel.restoreState(saved);
    ZR_FUZZ_CHECK(panel.saveState() == saved);
    return 0;
}
