#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

class ZRTestHttpServer;

// The platform's H5 pages as the client's web view shows them.
//
// "/h5/bridge/" calls the client's JavaScript bridge once through each entry
// a platform page may use (the Android-style window.JSEventBridge, the
// iOS-style window.webkit.messageHandlers.JSEventBridge and the bare
// window.__zrJSEventBridge) with the action "echo", then with an action
// nobody handles and with a request that is not JSON, and lists every reply
// and every event the client pushes (window.__zrClientBridge.onEvent). It
// holds a frame of another site ("/h5/bridge/frame" under the other name of
// this machine: localhost for 127.0.0.1 and back), whose own call and reply
// it lists too. A button calls again. It also keeps one persistent query of
// the action "ticks" open, lists each answer and gives the query up after the
// third. Everything listed is also kept for tests in window.zrBridgeLog
// ({entry, action, reply}), window.zrEvents ({name, data}) and
// window.zrTicks (the answers of the persistent query).
//
// "/faq/" shows the help article its hash route names ("#/article/<id>"):
// a title (also the document's) and a few paragraphs, with links to the
// other articles; an unknown id shows that there is no such article.
//
// "/captcha/?theme=dark|light" is the platform's captcha in that theme's
// colours: its verify button reports the ticket kCaptchaTicket and its random
// string kCaptchaRandstr through window.JSCaptchaBridge.success, or, when the
// user agent carries the legacy iOS token, through
// window.webkit.messageHandlers.closeCaptcha; its close button reports the
// close the same way.
//
// "/h5/account/" shows "已登录" and the user id when the request's cookies
// "uin" and "session" name a live session (of the user centre, through the
// lookup given; none given: never), else "未登录"; it lists the names of the cookies it got. Pages of
// the colour scheme the client sets follow it (CSS system colours).
class ZRTestH5Pages
{
public:
    static constexpr char kCaptchaTicket[] = "t";
    static constexpr char kCaptchaRandstr[] = "r";
    static constexpr char kLegacyIosToken[] = "zorathquill-iOS";

    // The user of a live session token, 0 when there is none.
    using SessionLookup = std::function<qint64(const QByteArray &session)>;

    explicit ZRTestH5Pages(ZRTestHttpServer &server, SessionLookup sessions = {});

    static QByteArray bridgePage();
    static QByteArray bridgeFramePage();
    static QByteArray faqPage();
    static QByteArray captchaPage(const QByteArray &theme, bool legacyIos);
    // uin 0: not logged in.
    static QByteArray accountPage(qint64 uin, const QList<QByteArray> &cookieNames);
    // The user of a Cookie header's "uin" and "session" when the lookup knows
    // that session for that user, else 0.
    static qint64 loggedInUser(const QByteArray &cookieHeader, const SessionLookup &sessions);
};
