// The built-in bridge commands of ZRWebViewHandler: their table, the page and
// title commands, the session and user commands and the track commands.
#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRWebView/IZRTradeModule.h"
#include "ZRWebView/WebView/ZRH5TrackEvent.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Counted in UTF-8 bytes, not characters: text of three-byte Chinese characters reaches the limit
// after about 170 of them.
constexpr qsizetype kZRLoggedParamsBytes = 512;

// A logged-in user's login service; none otherwise (or without the service).
std::shared_ptr<IZRLoginService> commandLogin()
{
    // The plug-in centre may have no login service to give, so the pointer is tested before the
    // session is.
    std::shared_ptr<IZRLoginService> login = CZRPluginCenter::createInterface<IZRLoginService>();
    // A missing service and a user without a valid session both come out as null. Callers that
    // must tell them apart, as handleUserLogout does, ask the plug-in centre themselves.
    return login && login->hasValidSession() ? login : nullptr;
}

// The cast picks QJsonValue's 64-bit integer constructor, so the id is stored as an integer rather
// than rounded through a double. A page that reads it as a JavaScript number keeps it exact up to
// 2^53.
QJsonValue commandUin(uint64_t uin)
{
    return QJsonValue(qint64(uin));
}

// A query value taken encoded and decoded once: "%2B" gives "+", a plain "+" stays.
QString onceDecodedItem(const QUrlQuery &query, const QString &key)
{
    // Asking for the encoded form first leaves exactly one decoding step, done here: "a%26b" gives
    // "a&b", and "%252B" gives "%2B", not "+". An escape that belongs to the value itself
    // therefore survives.
    return QUrl::fromPercentEncoding(query.queryItemValue(key, QUrl::FullyEncoded).toUtf8());
}

// What the user-detail completion compares: the login at the time of the request.
struct ZRUserInfoSnapshot
{
    // Held by value because the answer may come long after the request. uin, session and h5Base
    // are compared with the state at that time; owner turns null by itself when the web view goes;
    // callback keeps the query answerable until the provider returns.
    uint64_t uin = 0;
    std::string session;
    std::string h5Base;
    QPointer<ZRWebViewWidgetImpl> owner;
    ZRBridgeCallbackPtr callback;
};

// Common end of both provider paths of handleGetUserInfo. It takes detail by value because it adds
// the login fields to its own copy before sending it.
void answerUserInfo(const ZRUserInfoSnapshot &snapshot, QJsonObject detail)
{
    // Once the web view is gone the detail is dropped and no reply is sent.
    if (!snapshot.owner)
        return;
    // Read afresh instead of trusting the snapshot, since the user may have logged out or switched
    // account while the provider worked.
    const std::shared_ptr<IZRLoginService> login = commandLogin();
    const ZRLoginSessionInfo now = login ? login->sessionInfo() : ZRLoginSessionInfo();
    // Keeps one user's detail from being joined to another's session. If user 7 asks and user 8 is
    // logged in when the detail arrives, 7 differs from 8 and the page gets 1001. A new session of
    // the same user or a changed H5 base ends the same way.
    if (!login || now.uin != snapshot.uin || now.session != snapshot.session
        || ZRServerConfig::instance().h5BaseUrl() != snapshot.h5Base) {
        ZRWebViewBridge::respondError(snapshot.callback, 1001, QStringLiteral("登录状态已变化，请重试"));
        return;
    }
    // An empty object is how a provider reports that it has no detail. This has to be tested
    // before the inserts below, after which the object is never empty.
    if (detail.isEmpty()) {
        ZRWebViewBridge::respondError(snapshot.callback, -3, QStringLiteral("用户详情暂不可用，请重试"));
        return;
    }
    // insert replaces a key that is already there, so these three values come from the login
    // service even when the provider's detail carries its own. The session goes out as "session"
    // here, unlike in handleUserLogin.
    detail.insert(QStringLiteral("uin"), commandUin(now.uin));
    detail.insert(QStringLiteral("rndkey"), QString::fromStdString(now.rndkey));
    detail.insert(QStringLiteral("session"), QString::fromStdString(now.session));
    ZRWebViewBridge::respondSuccess(snapshot.callback, detail);
}

// An event the page described; nothing without a name.
void recordPageEvent(const QJsonObject &params)
{
    // fromParams gives no value for parameters without an event name. Nothing is recorded then,
    // and the track commands still answer success.
    if (const std::optional<ZRH5TrackEvent> event = ZRH5TrackEvent::fromParams(params))
        ZRTracker::trackWithName(event->name, event->properties);
}

// Shares code 1001 with the changed-login reply of answerUserInfo, so a page that looks at the
// code alone treats both as a login problem.
void respondNotLoggedIn(const ZRBridgeCallbackPtr &callback)
{
    ZRWebViewBridge::respondError(callback, 1001, QStringLiteral("用户没有登录"));
}

} // namespace

QString ZRWebViewHandler::paramsLogText(const QJsonObject &params)
{
    if (params.isEmpty())
        return QStringLiteral("{}");
    // Masking works on the complete JSON, before any cut: a text cut at 512 bytes would no longer
    // parse as JSON.
    const QByteArray text =
        QByteArray::fromStdString(zr::maskedLogJson(QJsonDocument(params).toJson(QJsonDocument::Compact)));
    if (text.size() <= kZRLoggedParamsBytes)
        return QString::fromUtf8(text);
    // cut is the index of the first byte left out, and it is readable because the text is longer
    // than 512 bytes here. A byte of the form 10xxxxxx continues a character, so the loop steps
    // back to that character's first byte. With a three-byte character at 511 to 513, cut goes
    // from 512 to 511 and the whole character is dropped.
    qsizetype cut = kZRLoggedParamsBytes;
    while (cut > 0 && (uchar(text.at(cut)) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(text.left(cut)) + QStringLiteral("...(truncated)");
}

// Turns the table into closures that all share the BuiltinCommand signature. They hold a plain
// this, so they must not be kept or run beyond the life of the page.
void ZRWebViewHandler::registerBuiltinHandlers()
{
    using Member = bool (ZRWebViewHandler::*)(const QJsonObject &, const ZRBridgeCallbackPtr &);
    // A new command needs a row here and a member of the same signature. A null member marks a
    // command that needs an extra argument and is bound in the loop below.
    static constexpr std::pair<const char *, Member> kTable[] = {
        {"goto_page", &ZRWebViewHandler::handleGotoPage},
        {"command_set_title", &ZRWebViewHandler::handleSetTitle},
        {"command_close_webview", &ZRWebViewHandler::handleCloseWebview},
        {"command_go_back", &ZRWebViewHandler::handleGoBack},
        {"command_set_title_button", &ZRWebViewHandler::handleSetTitleButton},
        {"command_set_titlebar_visible", &ZRWebViewHandler::handleSetTitlebarVisible},
        {"monitor_network", &ZRWebViewHandler::handleMonitorNetwork},
        {"monitor_page_status", &ZRWebViewHandler::handleMonitorPageStatus},
        {"command_user_login", &ZRWebViewHandler::handleUserLogin},
        {"get_user_info", &ZRWebViewHandler::handleGetUserInfo},
        {"command_user_logout", &ZRWebViewHandler::handleUserLogout},
        {"get_image_from_camera_or_album", nullptr},
        {"get_pdf_or_image", nullptr},
        {"command_trade_login", &ZRWebViewHandler::handleTradeLogin},
        {"command_adjust_track", &ZRWebViewHandler::handleAdjustTrack},
        {"command_event_track", &ZRWebViewHandler::handleEventTrack},
        {"command_refresh_msg_status", &ZRWebViewHandler::handleRefreshMsgStatus},
        {"command_check_favstock", &ZRWebViewHandler::handleCheckFavstock},
        {"command_add_favstock", &ZRWebViewHandler::handleAddFavstock},
        {"command_remove_favstock", &ZRWebViewHandler::handleRemoveFavstock},
        {"command_edit_favgroup", &ZRWebViewHandler::handleEditFavgroup},
    };
    for (const auto &entry : kTable) {
        const QString action = QString::fromLatin1(entry.first);
        const auto member = entry.second;
        // Rows with a null member fall through to the file commands. Another null row would also
        // become a file command, with imagesOnly false unless its name is the one compared below.
        if (member) {
            addBuiltinHandler(action, [this, member](const QJsonObject &params, const ZRBridgeCallbackPtr &callback) {
                return (this->*member)(params, callback);
            });
            continue;
        }
        // The two file commands differ in what they accept.
        const bool imagesOnly = action == QLatin1String("get_image_from_camera_or_album");
        // imagesOnly is worked out once at registration and captured by value, so the action name
        // need not be compared again for each query.
        addBuiltinHandler(action, [this, imagesOnly](const QJsonObject &params, const ZRBridgeCallbackPtr &callback) {
            return pickAndUploadImageOrPdf(params, callback, imagesOnly);
        });
    }
}

// Reads the route from the path of the "url" parameter: "web" opens a client page, "stockQuote" a
// security's detail, anything else is refused. Each way out answers the callback once and returns
// true, so the query counts as taken.
bool ZRWebViewHandler::handleGotoPage(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleGotoPage event={} params={}", "goto_page", paramsLogText(params));
    // A missing or non-text "url" becomes an empty address; its route is empty too and ends in the
    // unsupported reply at the bottom.
    const QUrl routeUrl(params.value(QLatin1String("url")).toString(), QUrl::TolerantMode);
    // "/stockQuote?stockId=ABC" gives the path "/stockQuote" and the route "stockQuote". The first
    // character is dropped without a look, so the path has to begin with a slash.
    const QString route = routeUrl.path(QUrl::FullyDecoded).mid(1);
    const QUrlQuery query(routeUrl);
    if (route == QLatin1String("web")) {
        // The target is an address inside an address. Its own "&" and "=" must arrive escaped or
        // they would end the item early, and a single decoding leaves the target's inner escapes
        // as the page wrote them.
        const QString target = onceDecodedItem(query, QStringLiteral("url"));
        const QString title = onceDecodedItem(query, QStringLiteral("title"));
        // Either spelling hides the title bar. "mode" is compared with case, "titlebarVisible"
        // without: "titlebarVisible=FALSE" counts, "mode=Immersive" does not. With neither present
        // the bar stays.
        const bool immersive = query.queryItemValue(QStringLiteral("mode")) == QLatin1String("immersive")
            || query.queryItemValue(QStringLiteral("titlebarVisible")).compare(QLatin1String("false"),
                                                                               Qt::CaseInsensitive) == 0;
        ZRLOG_INFO(Web, "[h5-call] handleGotoPage: open page target={} title={} hideTitlebar={}", target, title,
                   immersive);
        // Without a widget nothing can open, so the page is told so with -1. The title and button
        // commands below answer success in the same situation.
        ZRWebViewWidgetImpl *widget = owner();
        if (!widget) {
            ZRLOG_WARN(Web, "[h5-call] handleGotoPage: webview not ready, open page dropped: target={}", target);
            ZRWebViewBridge::respondError(callback, -1, QStringLiteral("webview not ready"));
            return true;
        }
        widget->emitNewPageRequested(target, title, immersive);
        // Success means the request was passed to the widget; the calling page is not told whether
        // the new page loads.
        ZRWebViewBridge::respondSuccess(callback, {});
        return true;
    }
    if (route == QLatin1String("stockQuote")) {
        const QString stockId = query.queryItemValue(QStringLiteral("stockId")).trimmed();
        // Applied after trimming: a missing id and " AB " (two characters left) are refused, while
        // "ABC" goes through. No further check of the id is made here.
        if (stockId.size() <= 2) {
            ZRLOG_WARN(Web, "[h5-call] handleGotoPage: stockQuote without a parsable stockId, dropped");
            ZRWebViewBridge::respondError(callback, -1, QStringLiteral("stockQuote request without stockId"));
            return true;
        }
        ZRLOG_INFO(Web, "[h5-call] handleGotoPage: open stock detail code={}", stockId);
        // The id travels in the message's exdata as UTF-8 text; whoever handles
        // kZRMsg_OpenStockDetail reads it from there.
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(stockId.toStdString());
        // Posted, not called, so the reply below confirms the hand-over and not that a detail view
        // opened.
        IZRMessageDispatch::postAsync(kZRMsg_OpenStockDetail, body);
        ZRLOG_INFO(Web, "[h5-call] handleGotoPage: stock detail request handed to main frame");
        ZRWebViewBridge::respondSuccess(callback, {});
        return true;
    }
    // The widget still hears of the route through emitGoPageRequested, but the page gets -3
    // whether or not anything reacts to it.
    ZRLOG_WARN(Web, "[h5-call] handleGotoPage: native page route not supported on desktop: path={}", route);
    if (ZRWebViewWidgetImpl *widget = owner())
        widget->emitGoPageRequested(route);
    ZRWebViewBridge::respondError(callback, -3, QStringLiteral("not supported on desktop: native page route %1").arg(route));
    return true;
}

// A missing or non-text title is passed on as an empty string. Like the other commands that only
// steer the widget, it answers success even when the web view is gone.
bool ZRWebViewHandler::handleSetTitle(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleSetTitle event={} params={}", "command_set_title", paramsLogText(params));
    if (ZRWebViewWidgetImpl *widget = owner())
        widget->emitTitleChangeRequested(params.value(QLatin1String("title")).toString());
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleCloseWebview(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleCloseWebview event={} params={}", "command_close_webview",
               paramsLogText(params));
    if (ZRWebViewWidgetImpl *widget = owner())
        widget->emitCloseRequested();
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

// The step back is a request to the widget; the page's own history is not touched here.
bool ZRWebViewHandler::handleGoBack(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleGoBack event={} params={}", "command_go_back", paramsLogText(params));
    if (ZRWebViewWidgetImpl *widget = owner())
        widget->emitBackRequested();
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleSetTitleButton(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleSetTitleButton event={} params={}", "command_set_title_button",
               paramsLogText(params));
    // toBool accepts only a JSON boolean: a missing value, 1 or the text "true" all count as
    // false, so only a real true asks for the button to be shown.
    if (ZRWebViewWidgetImpl *widget = owner())
        widget->emitCloseButtonVisibilityRequested(params.value(QLatin1String("visible")).toBool(false));
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleSetTitlebarVisible(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleSetTitlebarVisible event={} params={}", "command_set_titlebar_visible",
               paramsLogText(params));
    // The same reading as for the close button: anything but a JSON true asks for the navigation
    // bar to be hidden.
    if (ZRWebViewWidgetImpl *widget = owner())
        widget->emitNavbarVisibilityRequested(params.value(QLatin1String("visible")).toBool(false));
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleMonitorNetwork(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleMonitorNetwork event={} params={}", "monitor_network", paramsLogText(params));
    ZRLOG_WARN(Web, "monitor_network: returning placeholder 'wifi', real network status not wired yet");
    ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("networkType"), QStringLiteral("wifi")}});
    return true;
}

bool ZRWebViewHandler::handleMonitorPageStatus(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleMonitorPageStatus event={} params={}", "monitor_page_status",
               paramsLogText(params));
    ZRLOG_WARN(Web, "monitor_page_status: returning placeholder 'visible', real page visibility not wired yet");
    ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("status"), QStringLiteral("visible")}});
    return true;
}

// Reports the session that already exists and starts no login of its own; without a valid session
// the page gets 1001.
bool ZRWebViewHandler::handleUserLogin(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleUserLogin event={} params={}", "command_user_login", paramsLogText(params));
    const std::shared_ptr<IZRLoginService> login = commandLogin();
    if (!login) {
        ZRLOG_WARN(Web, "[h5-call] handleUserLogin: not logged in, respond 1001");
        respondNotLoggedIn(callback);
        return true;
    }
    const ZRLoginSessionInfo info = login->sessionInfo();
    // The log gets the user id masked, while the page receives it in full.
    ZRLOG_INFO(Web, "[h5-call] handleUserLogin: logged in, uin={}", zr::maskSecret(int64_t(info.uin)));
    // "senssion" is the key the platform's pages read.
    ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("uin"), commandUin(info.uin)},
                                               {QStringLiteral("rndkey"), QString::fromStdString(info.rndkey)},
                                               {QStringLiteral("senssion"), QString::fromStdString(info.session)}});
    return true;
}

// Tries the asynchronous provider first, then the synchronous one, and sends the result of either
// through answerUserInfo. The log line carries only the refresh flag, not the parameters.
bool ZRWebViewHandler::handleGetUserInfo(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    const std::shared_ptr<IZRLoginService> login = commandLogin();
    if (!login) {
        respondNotLoggedIn(callback);
        return true;
    }
    const ZRLoginSessionInfo info = login->sessionInfo();
    // Taken before a provider is called, so a change of login during the call shows up in the
    // comparison.
    ZRUserInfoSnapshot snapshot{info.uin, info.session, ZRServerConfig::instance().h5BaseUrl(), owner(), callback};
    const bool refresh = params.value(QLatin1String("refresh")).toBool(false);
    ZRLOG_INFO(Web, "[h5-user] get_user_info refresh={}", refresh);
    ZRWebViewWidgetImpl *widget = owner();
    if (widget && widget->asyncUserInfoProvider()) {
        // The completion captures the snapshot and not this, so it can still run after the page
        // has been deleted.
        widget->asyncUserInfoProvider()(refresh, [snapshot](const QJsonObject &detail) {
            answerUserInfo(snapshot, detail);
        });
        return true;
    }
    // The synchronous provider takes no refresh argument, so a page that asks for fresh data gets
    // the error below instead of detail that may be old.
    if (widget && !refresh && widget->userInfoProvider()) {
        answerUserInfo(snapshot, widget->userInfoProvider()());
        return true;
    }
    // Reached when there is no widget, when neither provider is set, or when a refresh was asked
    // for and only the synchronous provider exists.
    ZRWebViewBridge::respondError(callback, -3, QStringLiteral("用户详情刷新能力不可用"));
    return true;
}

bool ZRWebViewHandler::handleUserLogout(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleUserLogout event={} params={}", "command_user_logout", paramsLogText(params));
    // Asks for the service directly instead of through commandLogin, so a log-out also runs when
    // the session is no longer valid. The result is ignored and the page is answered at once;
    // success does not mean the log-out has finished.
    if (const std::shared_ptr<IZRLoginService> login = CZRPluginCenter::createInterface<IZRLoginService>())
        login->doLogout([](const ZRLoginResponse &) {});
    else
        ZRLOG_WARN(Web, "[h5-call] handleUserLogout: login service unavailable, logout skipped");
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleTradeLogin(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleTradeLogin event={} params={}", "command_trade_login", paramsLogText(params));
    ZRWebViewWidgetImpl *widget = owner();
    // Checked ahead of the trade module because tradeLogin is given this widget; a page without
    // one gets its own error text.
    QWidget *host = widget ? widget->hostWidget() : nullptr;
    if (!host) {
        ZRLOG_WARN(Web, "[h5-call] handleTradeLogin: host window unavailable");
        ZRWebViewBridge::respondError(callback, -1, QStringLiteral("host window unavailable"));
        return true;
    }
    const std::shared_ptr<IZRTradeModule> trade = CZRPluginCenter::createInterface<IZRTradeModule>();
    if (!trade) {
        ZRLOG_WARN(Web, "[h5-call] handleTradeLogin: trade module unavailable, respond -1");
        ZRWebViewBridge::respondError(callback, -1, QStringLiteral("trade module unavailable"));
        return true;
    }
    // The query stays open until the module reports back. The completion captures just the
    // callback, so it does not depend on the page object, and false covers a failure and a cancel
    // alike.
    trade->tradeLogin(host, [callback](bool unlocked) {
        if (unlocked)
            ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("desc"), QStringLiteral("success")}});
        else
            ZRWebViewBridge::respondError(callback, -1, QStringLiteral("error or cancelled"));
    });
    return true;
}

bool ZRWebViewHandler::handleRefreshMsgStatus(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleRefreshMsgStatus event={} params={}", "command_refresh_msg_status",
               paramsLogText(params));
    // The message id says everything, so the body is empty. The page gets its answer without
    // waiting for the refresh.
    IZRMessageDispatch::postAsync(kZRMsg_RefreshMsgStatus, std::make_shared<ZRMessageBody>());
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleAdjustTrack(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleAdjustTrack event={} params={}", "command_adjust_track", paramsLogText(params));
    // Takes the same path as handleEventTrack; the two commands differ only in their log lines.
    recordPageEvent(params);
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}

bool ZRWebViewHandler::handleEventTrack(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "[h5-call] handleEventTrack event={} params={}", "command_event_track", paramsLogText(params));
    recordPageEvent(params);
    ZRWebViewBridge::respondSuccess(callback, {});
    return true;
}
