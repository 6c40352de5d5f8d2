// The fee preview's context of typed price and quantity texts: the first
// byte picks the market and order type, the rest is "price\nquantity". The
// request builder and the context never crash; the context exists exactly
// when both texts read as positive decimals (the price only where the order
// type takes one), and its trimmed texts trim no further.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"

#include <QJsonObject>

namespace {

bool readsPositive(const QString &text)
{
    return ZRDecimal::isPositive(ZRDecimal::parse(text.toStdString()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    zrfuzz::ensureApp();
    static constexpr int kTypes[] = {3, 4, 9, 1, 2, 5};
    const QString text = QString::fromUtf8(zrfuzz::bytes(data + 1, size - 1));
    const qsizetype split = text.indexOf(u'\n');

    ZROrderPanelState state;
    state.code = (data[0] & 0x80) ? QStringLiteral("usAAPL") : QStringLiteral("hk00700");
    state.orderType = kTypes[(data[0] & 0x7f) % 6];
    state.direction = (data[0] & 0x40) ? 2 : 1;
    state.priceText = split < 0 ? text : text.left(split);
    state.quantityText = split < 0 ? QString() : text.mid(split + 1);

    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    state.buildOrderRequest(request, market, funds);
    const bool noPrice = zrOrderTypeHasNoPrice(state.orderType);
    ZR_FUZZ_CHECK(request.price == (noPrice ? std::string() : state.priceText.toStdString()));

    const QJsonObject context = zrPreviewContextOf(request, "S-fuzz-1", 7);
    const bool previewable = readsPositive(state.quantityText) && (noPrice || readsPositive(state.priceText));
    ZR_FUZZ_CHECK(context.isEmpty() == !previewable);
    for (const QString &typed : {state.priceText, state.quantityText})
        ZR_FUZZ_CHECK(zrTrimDecimalZeros(zrTrimDecimalZeros(typed)) == zrTrimDecimalZeros(typed));
    if (!context.isEmpty()) {
        for (const char *key : {"price", "quantity"}) {
            const QString value = context.value(QLatin1String(key)).toString();
            ZR_FUZZ_CHECK(zrTrimDecimalZeros(value) == value);
        }
        ZR_FUZZ_CHECK(context.value(QStringLiteral("previewUserId")).toString() == QStringLiteral("7"));
    }
    return 0;
}
