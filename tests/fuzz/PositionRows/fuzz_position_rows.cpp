// Holdings, orders, wealth orders and assets details of any shape through the
// project's readers into the position panel's rows and summary strip: nothing
// crashes, the parallel lists stay of equal length, a wealth order without id
// gives no row, and a text that is no number shows "--" with a flat trend.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

void checkPositionSummary(const ZRAssetsDetail &detail)
{
    for (const QSet<QString> &markets :
         {QSet<QString>{}, QSet<QString>{QStringLiteral("us")}, QSet<QString>{QStringLiteral("a")}}) {
        for (const QString &currency : {QString(), QStringLiteral("EUR"), QStringLiteral(" hkd ")}) {
            const ZRPositionSummaryResult result = zrPositionSummaryOf(detail, markets, currency);
            ZR_FUZZ_CHECK(!result.currency.isEmpty());
            ZR_FUZZ_CHECK(result.summary.trend2 <= 2 && result.summary.trend3 <= 2);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QJsonDocument document = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonArray items = document.isArray() ? document.array() : QJsonArray{document.object()};
    ZRListBase<ZRHoldPosition> holdings;
    for (const QJsonValue &value : items) {
        const QJsonObject object = value.toObject();
        holdings.list.push_back(zrReadHoldPosition(object));
        const ZROrder order = zrReadOrder(object);
        const ZRPositionPanelView::Row orderRow = zrPositionOrderRow(order, false);
        ZR_FUZZ_CHECK(!orderRow.cell15.isEmpty() && !orderRow.cell16.isEmpty());
        const ZRAccountOrder wealth = zrReadAccountOrder(object);
        const ZRPositionPanelView::Row wealthRow = zrPositionWealthOrderRow(wealth, true);
        ZR_FUZZ_CHECK(!wealthRow.hasDetail);
        checkPositionSummary(zrReadAssetsDetail(object));
    }
    const ZRPositionRowSet set = zrPositionHoldingRows(holdings);
    ZR_FUZZ_CHECK(set.rows.size() == qsizetype(holdings.list.size()));
    ZR_FUZZ_CHECK(set.keys.size() == set.rows.size() && set.securitiesFlags.size() == set.rows.size());
    for (qsizetype i = 0; i < set.size(); ++i) {
        const ZRHoldPosition &hold = holdings.list[size_t(i)];
        if (set.rows[i].cell8 == QLatin1String("--"))
            ZR_FUZZ_CHECK(set.rows[i].trend8 == 2);
        ZR_FUZZ_CHECK(set.rows[i].side >= 0 && set.rows[i].side <= 2);
        ZR_FUZZ_CHECK(!hold.symbol.empty() || set.keys[i].endsWith(QString::fromStdString(hold.stockCode)));
    }
    return 0;
}
