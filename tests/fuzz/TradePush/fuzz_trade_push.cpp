// Trade-push bridge: any push body (update type, order id, status, data bytes)
// posts a status notice exactly for terminal statuses and 60 of a non-zero
// order, whose symbol is the data's "stockCode" text or, without one, the
// tracked one; the pending confirmations stay bounded.
// Input: byte 0 update type, byte 1 status, byte 2 order id, the rest the data.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Push/ZRTradePushBridge.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {

class Bridge final : public ZRTradePushBridge
{
protected:
    std::string trackedOrderText(uint64_t) override { return "TRACKED"; }
    void scheduleConfirm(uint64_t, uint64_t, int32_t) override {}
};

struct Notices : QObject
{
    std::optional<std::string> symbol; // of the last 519; "" without exdata
    int count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static const bool dispatch = IZRMessageDispatch::init();
    static Bridge bridge;
    static Notices notices;
    static const bool bound = IZRMessageDispatch::bind(
        kZRMsg_OrderStatusNotice,
        [](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            ++notices.count;
            notices.symbol = body->has_exdata() ? body->exdata() : std::string();
        },
        &notices);
    (void)dispatch;
    (void)bound;
    if (size < 3)
        return 0;

    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(data[0] % 5);
    if (data[2] != 0)
        body->set_p2(data[2]);
    if (data[1] != 0)
        body->set_p3(data[1]);
    const QByteArray exdata = zrfuzz::bytes(data + 3, size - 3);
    if (size > 3)
        body->set_exdata(exdata.toStdString());

    const int before = notices.count;
    bridge.onTradePush(body);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    const int status = data[1];
    const bool noticed = data[0] % 5 == 3 && data[2] != 0
                         && (ZROrderStatusMachine::isTerminal(status) || status == 60);
    ZR_FUZZ_CHECK(notices.count == before + (noticed ? 1 : 0));
    if (noticed) {
        const QJsonValue code = QJsonDocument::fromJson(exdata).object().value(QLatin1StringView("stockCode"));
        const std::string expected =
            code.isString() && !code.toString().isEmpty() ? code.toString().toStdString() : std::string("TRACKED");
        ZR_FUZZ_CHECK(notices.symbol == expected);
    }
    ZR_FUZZ_CHECK(bridge.pendingConfirms().size() <= ZRPendingOrderConfirms::kCapacity);
    return 0;
}
