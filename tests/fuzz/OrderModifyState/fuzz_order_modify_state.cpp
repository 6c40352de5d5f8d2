// An open order as the order lists hand it to the ticket: market, code,
// price and quantity texts (lines of the input) and small numbers (its first
// bytes) through beginModify. The ticket is then in modify mode, saveState
// writes the saved form's twelve keys, and the price and quantity it shows
// lose no more zeros when trimmed again.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include <QJsonObject>
#include <QStringList>

namespace {

ZROrderPanelWidget &modifyPanel()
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
    if (size < 3)
        return 0;
    const QStringList lines = QString::fromUtf8(zrfuzz::bytes(data + 3, size - 3)).split(u'\n');
    const auto line = [&lines](int i) { return i < lines.size() ? lines.at(i).toStdString() : std::string(); };
    ZROrder order;
    order.orderId = "fuzz-1";
    order.marketCode = line(0);
    order.stockCode = line(1);
    order.price = line(2);
    order.quantity = line(3);
    order.orderType = int8_t(data[0]);
    order.direction = int8_t(data[1]);
    order.timeInForce = int8_t(data[2]);

    ZROrderPanelWidget &panel = modifyPanel();
    panel.beginModify(order);
    ZR_FUZZ_CHECK(panel.isModifyMode());
    const QJsonObject saved = panel.saveState();
    ZR_FUZZ_CHECK(saved.size() == 12);
    ZR_FUZZ_CHECK(saved.value(QStringLiteral("orderStateVersion")).toInt() == 2);
    const int direction = saved.value(QStringLiteral("direction")).toInt();
    ZR_FUZZ_CHECK(direction == 1 || direction == 2);
    ZR_FUZZ_CHECK(saved.value(QStringLiteral("priceFollow")).toInt(-1) == 0);
    for (const char *key : {"price", "quantity"}) {
        const QString value = saved.value(QLatin1String(key)).toString();
        ZR_FUZZ_CHECK(zrTrimDecimalZeros(value) == value);
    }
    panel.endModify();
    ZR_FUZZ_CHECK(!panel.isModifyMode());
    return 0;
}
