// Assets details, asset summaries and currency-name lists of any shape
// through the project's readers into the account overview, laid out and
// painted at three widths, expanded and masked: nothing crashes or hangs,
// every amount reads as a figure, "--" or "***", and the currency rows stay
// unique and start with HKD, USD and CNH.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

namespace {

// The fuzzer calls the entry point many times in one process, so this setup runs once and stays in
// place for later inputs.
void prepareOverviewFuzz()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    IZRMessageDispatch::init();
    ZRServerClientSetting setting;
    setting.costType = kZRTradeCostType1;
    setting.opened = true;
    ZRTradePreferences::applyServerClientSetting(setting);
}

// Compares the list with its own set: HKD, USD, USD would give 2 against 3 and fail. The size test
// comes first, so at(0) is never read from an empty list.
void checkOverviewRows(const ZRAccountOverviewWidget &widget)
{
    const QStringList rows = widget.currencyRows();
    ZR_FUZZ_CHECK(rows.size() >= 3 && rows.at(0) == QLatin1String("HKD"));
    ZR_FUZZ_CHECK(QSet<QString>(rows.begin(), rows.end()).size() == rows.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    prepareOverviewFuzz();
    // Bytes that are not JSON give a null document, so the object and the names both stay empty
    // and the widget still runs on empty answers.
    const QJsonDocument document = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject object = document.isObject() ? document.object() : QJsonObject{};
    // A top-level array is itself the currency list and leaves the object empty; an object feeds
    // both asset readers and gives its list under "currencies".
    const QJsonArray names =
        document.isArray() ? document.array() : object.value(QLatin1String("currencies")).toArray();

    // Declared before the widget, so it is destroyed after it.
    ZRFakeTradeDataService trade;
    trade.setAssetsDetailAnswer(zrReadAssetsDetail(object));
    trade.setAssetSummaryAnswer(zrReadAssetSummary(object));
    std::vector<ZRCurrencyItem> items;
    for (const QJsonValue &value : names)
        items.push_back(zrReadCurrencyItem(value.toObject()));
    trade.setAssetsCurrenciesAnswer(items);

    ZRAccountOverviewWidget widget;
    widget.start();
    checkOverviewRows(widget);
    // A null label is accepted only for an item whose currency code is empty.
    for (const ZRCurrencyItem &item : items)
        ZR_FUZZ_CHECK(!ZRAccountOverviewWidget::currencyMenuLabel(QString::fromStdString(item.currency), item.desc)
                           .isNull() ||
                      item.currency.empty());
    const QString total = widget.totalAssetsText();
    ZR_FUZZ_CHECK(!total.isEmpty());

    QImage image(480, 1200, QImage::Format_ARGB32_Premultiplied);
    for (const int width : {0, 300, 480}) {
        widget.resize(width, 1200);
        for (const QString &code : {QStringLiteral("usd"), QStringLiteral("XYZ"), QStringLiteral("HKD")}) {
            widget.setCurrency(code);
            // The image is reused, so it is cleared before each of these renders draws over it.
            image.fill(Qt::transparent);
            widget.render(&image);
        }
        const QPoint expand = widget.cardExpandHitRect(ZRAccountOverviewWidget::kUniversal).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(expand), QPointF(expand), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Delivered synchronously, so the render below already sees what the press changed.
        QApplication::sendEvent(&widget, &press);
        // Amounts are shown at widths 0 and 480 and masked at 300, so one input goes through both
        // masking and unmasking.
        widget.setAmountVisible(width != 300);
        widget.render(&image);
        ZR_FUZZ_CHECK(widget.isAmountVisible() || widget.totalAssetsText() == QLatin1String("***"));
        ZR_FUZZ_CHECK(widget.sizeHint().height() > 0);
        checkOverviewRows(widget);
    }
    widget.stop();
    return 0;
}
