// The watch-list commands of ZRWebViewHandler.
#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRQuote/IZRStockWatchList.h"
#include "ZRWebView/WebView/ZRStockIdentity.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"

#include <QPointer>

namespace {

// Shared by two refusals, an invalid stockId and an unsupported market; the message text tells
// them apart, and the second one adds the toast.
constexpr int kZRUnsupportedStockCode = 2003;
// Toast of a security whose market the watch list does not take.
constexpr int kZRUnsupportedMarketToast = 31091;

// Asks the login service afresh on each call, so a session that ended since the last command is
// noticed. No service counts as not logged in.
bool favstockLoggedIn()
{
    const std::shared_ptr<IZRLoginService> login = CZRPluginCenter::createInterface<IZRLoginService>();
    return login && login->hasValidSession();
}

// A missing stockId or one that is not a JSON string comes out empty, so a number such as 700 is
// lost here. The id is not judged here but by ZRStockIdentity::parse.
QString favstockIdOf(const QJsonObject &params)
{
    return params.value(QLatin1String("stockId")).toString();
}

} // namespace

// Reads only. A missing login is its one error; where the writes refuse an unusable stockId or a
// missing interface with an error code, the check answers success with isFavStock false.
bool ZRWebViewHandler::handleCheckFavstock(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleCheckFavstock event={} params={}", "command_check_favstock",
               paramsLogText(params));
    if (!favstockLoggedIn()) {
        ZRLOG_WARN(Web, "[h5-favstock] check_favstock: not logged in, respond 1001");
        ZRWebViewBridge::respondError(callback, 1001, QStringLiteral("用户没有登录"));
        return true;
    }
    const QString stockId = favstockIdOf(params);
    const ZRStockIdentity identity = ZRStockIdentity::parse(stockId);
    // The pointer test must stay ahead of queryState below, which calls through m_stockWatchList
    // unchecked.
    if (!m_stockWatchList || identity.status != ZRStockIdentity::Status::Usable) {
        ZRLOG_INFO(Web,
                   "[h5-favstock] check_favstock: '{}' not operable (interface unavailable or market unsupported), "
                   "respond false",
                   stockId);
        ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("isFavStock"), false}});
        return true;
    }
    const ZRStockWatchListState state = m_stockWatchList->queryState(identity.market, identity.code);
    // Until the snapshot is ready, inWatchList says nothing. The page is not kept waiting for the
    // refresh: a listed security asked about too early gets false, and the page has to ask again
    // to learn otherwise.
    if (!state.ready) {
        ZRLOG_INFO(Web, "[h5-favstock] check_favstock: snapshot not ready, refresh + respond false");
        m_stockWatchList->refresh();
        ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("isFavStock"), false}});
        return true;
    }
    ZRLOG_INFO(Web, "[h5-favstock] check_favstock: {} isFavStock={}", stockId, state.inWatchList);
    ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("isFavStock"), state.inWatchList}});
    return true;
}

bool ZRWebViewHandler::handleAddFavstock(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleAddFavstock event={} params={}", "command_add_favstock", paramsLogText(params));
    return favstockWrite(params, callback, QStringLiteral("command_add_favstock"), true);
}

bool ZRWebViewHandler::handleRemoveFavstock(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleRemoveFavstock event={} params={}", "command_remove_favstock",
               paramsLogText(params));
    return favstockWrite(params, callback, QStringLiteral("command_remove_favstock"), false);
}

bool ZRWebViewHandler::handleEditFavgroup(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleEditFavgroup event={} params={}", "command_edit_favgroup",
               paramsLogText(params));
    // Takes the same add path as handleAddFavstock; the label only tells the two apart in the log.
    return favstockWrite(params, callback, QStringLiteral("command_edit_favgroup"), true);
}

// Common path of the three write commands. It returns true for a refused write as well as for a
// started one, because in both cases the command has been taken care of; the outcome reaches the
// page through the callback.
bool ZRWebViewHandler::favstockWrite(const QJsonObject &params, const ZRBridgeCallbackPtr &callback,
                                     const QString &label, bool add)
{
    const QString stockId = favstockIdOf(params);
    ZRStockIdentity identity;
    // True from the precheck means the page already has its error, so running the write as well
    // would answer it twice.
    if (!precheckFavstock(stockId, label, callback, identity))
        runFavstockWrite(label, stockId, identity, add, callback);
    return true;
}

// Returns true when it has refused and answered, false when the write may go on; identity is
// filled only in the second case. The order decides which error wins: a logged-out user with a bad
// stockId gets 1001, not 2003.
bool ZRWebViewHandler::precheckFavstock(const QString &stockId, const QString &label,
                                        const ZRBridgeCallbackPtr &callback, ZRStockIdentity &identity)
{
    if (!favstockLoggedIn()) {
        ZRLOG_WARN(Web, "[h5-favstock] {}: not logged in, respond 1001", label);
        ZRWebViewBridge::respondError(callback, 1001, QStringLiteral("用户没有登录"));
        return true;
    }
    if (!m_stockWatchList) {
        ZRLOG_WARN(Web, "[h5-favstock] {}: watchlist interface unavailable, respond -3", label);
        ZRWebViewBridge::respondError(callback, -3, QStringLiteral("自选能力不可用"));
        return true;
    }
    const ZRStockIdentity parsed = ZRStockIdentity::parse(stockId);
    // There is no default: a new status without its own case would leave the switch and be treated
    // as usable.
    switch (parsed.status) {
    case ZRStockIdentity::Status::Invalid:
        ZRLOG_WARN(Web, "[h5-favstock] {}: invalid stockId '{}', respond {}", label, stockId,
                   kZRUnsupportedStockCode);
        ZRWebViewBridge::respondError(callback, kZRUnsupportedStockCode, QStringLiteral("stockId 不可用"));
        return true;
    case ZRStockIdentity::Status::UnsupportedMarket:
        ZRLOG_WARN(Web, "[h5-favstock] {}: market unsupported '{}' ({}), respond {} + toast", label, stockId,
                   "市场不支持", kZRUnsupportedStockCode);
        // The toast needs a live widget, the error reply does not, so the page is answered either
        // way.
        if (ZRWebViewWidgetImpl *widget = owner())
            widget->showToast(kZRUnsupportedMarketToast, kToastLevel);
        ZRWebViewBridge::respondError(callback, kZRUnsupportedStockCode, QStringLiteral("当前版本不支持该标的"));
        return true;
    case ZRStockIdentity::Status::Usable:
        break;
    }
    identity = parsed;
    return false;
}

// Relies on precheckFavstock having passed: m_stockWatchList is not tested again here, and
// identity must be usable.
void ZRWebViewHandler::runFavstockWrite(const QString &label, const QString &stockId, const ZRStockIdentity &identity,
                                        bool add, const ZRBridgeCallbackPtr &callback)
{
    ZRWebViewWidgetImpl *widget = owner();
    if (!widget) {
        ZRLOG_WARN(Web, "[h5-favstock] {}: page gone, respond -1", label);
        ZRWebViewBridge::respondError(callback, -1, QStringLiteral("页面已关闭"));
        return;
    }
    // The watch list may answer inside the call: the page is answered after the command returned.
    const QPointer<ZRWebViewHandler> self(this);
    // Holds copies, since it may run after this method has returned. When the handler is gone by
    // then, the result is dropped without a reply.
    auto done = [self, callback, label, stockId](bool ok, const QString &text) {
        if (!self)
            return;
        // The text is copied into the task because the reference passed to done need not outlive
        // that call.
        self->postToMainThread([callback, label, stockId, ok, text](ZRWebViewWidgetImpl *) {
            if (ok) {
                ZRLOG_INFO(Web, "[h5-favstock] {}: {} ok", label, stockId);
                ZRWebViewBridge::respondSuccess(callback, {});
                return;
            }
            // The page gets the watch list's own text when there is one; the general message
            // stands in for an empty one.
            const QString message = text.isEmpty() ? QStringLiteral("自选操作失败") : text;
            ZRLOG_WARN(Web, "[h5-favstock] {}: {} failed: {}", label, stockId, message);
            ZRWebViewBridge::respondError(callback, -1, message);
        });
    };
    if (add)
        m_stockWatchList->addToDefaultGroups(widget, identity.market, identity.code, std::move(done));
    else
        m_stockWatchList->removeFromAll(widget, identity.market, identity.code, std::move(done));
}
