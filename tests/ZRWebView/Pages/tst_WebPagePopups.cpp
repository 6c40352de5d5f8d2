// The phone-page popup, the captcha popup and the web view dialog on the
// running engine and the platform's H5 pages.
#include "ZRWebPagesTest.h"

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRWebCaptchaPopup.h"
#include "ZRWebView/WebView/ZRWebPagePopup.h"
#include "ZRWebView/WebView/ZRWebViewDialog.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "common/ZRTestSystemBrowser.h"
#include "common/ZRTestWait.h"
#include "platform/H5/ZRTestH5Pages.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "ZRStdUI/StdUI/ZRLabel.h"

namespace {

using ZRCaptchaHeard = std::vector<std::pair<EnZRCaptchaResult, QString>>;

// Counts visible dialogs only, so one that is closed but not yet deleted is left out. Qt promises
// no order for top-level widgets: callers compare pointers instead of relying on a position.
QList<ZRWebViewDialog *> zrOpenDialogs()
{
    QList<ZRWebViewDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<ZRWebViewDialog *>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    return dialogs;
}

} // namespace

TEST_F(ZRWebPagesTest, PhonePopupNavigatesInPlaceOnlyToWebAddresses)
{
    // The popup deletes itself some time after it closes. The QPointer turns null then, which is
    // what the last wait of the case looks for.
    QPointer<ZRWebPagePopup> popup = new ZRWebPagePopup(host.get());
    QSignalSpy closedByPage(popup.data(), &ZRWebPagePopup::closedByH5);
    popup->applyLayout(host.get(), 390, 900);
    popup->present();
    // An empty address changes nothing.
    popup->loadPage(QString());
    EXPECT_EQ(popup->currentUrl(), QString());
    popup->loadPage(h5Url("/faq/#/article/470417868166331392"));
    ZRWebViewWidget *view = popup->webView();
    ASSERT_TRUE(waitForLoaded(view));
    EXPECT_TRUE(waitForScript(view, QStringLiteral("document.getElementById('title').textContent === '市值与成交额'")));

    struct Case
    {
        const char *target;
        const char *resolved; // empty: dropped
    };
    // Relative targets are resolved against the page now shown, under "/faq/": "account/" joins
    // that directory and gives "/faq/account/", while a leading slash replaces the whole path. In
    // the last row the blanks are trimmed and the scheme is lower-cased. Resolving loads nothing,
    // so the page stays the same for each row.
    const Case cases[] = {
        {"mailto:a@b.test", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
        {"   ", ""},
        {"zorathquill://open", ""},
        {"/faq/#/article/598328933924916224", "/faq/#/article/598328933924916224"},
        {"account/", "/faq/account/"},
        {" HTTP://127.0.0.1:1/x ", "http://127.0.0.1:1/x"},
    };
    for (const Case &c : cases) {
        const QString resolved = popup->resolveNavigationTarget(QString::fromLatin1(c.target));
        // An expectation is read in three ways: empty means dropped, a leading slash means a path
        // on the local server, whose port is known only at run time, and other text is compared as
        // written.
        if (*c.resolved == '\0')
            EXPECT_EQ(resolved, QString()) << c.target;
        else if (c.resolved[0] == '/')
            EXPECT_EQ(resolved, h5Url(c.resolved)) << c.target;
        else
            EXPECT_EQ(resolved, QString::fromLatin1(c.resolved)) << c.target;
    }

    // The page's own requests: a dropped target leaves the page, a relative one loads in place.
    const int faqLoads = requestsFor("/faq/");
    // Emitting the view's signal takes the place of a call from the page. The log is checked
    // without a wait, so the popup has to handle the signal within the emit.
    Q_EMIT view->newPageRequested(QStringLiteral("mailto:a@b.test"), QString(), false);
    Q_EMIT view->newPageRequested(QString(), QString(), false);
    EXPECT_TRUE(log().contains("[webview] page navigation dropped: unresolvable or non-http(s) target 'mailto:a@b.test'"));
    EXPECT_TRUE(log().contains("[webview] page navigation dropped: unresolvable or non-http(s) target ''"));
    Q_EMIT view->newPageRequested(QStringLiteral("/h5/account/"), QStringLiteral("账户"), true);
    ASSERT_TRUE(waitUntil([&] { return popup->currentUrl() == h5Url("/h5/account/"); }));
    EXPECT_EQ(popup->title(), QStringLiteral("账户"));
    EXPECT_TRUE(log().contains("[webview] in-place navigate: " + h5Url("/h5/account/").toStdString()
                               + " (hideTitlebar=true)"));
    // Neither the dropped targets nor the in-place navigation loaded the first page again.
    EXPECT_EQ(requestsFor("/faq/"), faqLoads);
    ASSERT_TRUE(waitForLoaded(view));

    // History: back from the second page, and no further.
    ASSERT_TRUE(waitUntil([&] { return view->canGoBack(); }));
    Q_EMIT view->backRequested();
    ASSERT_TRUE(waitUntil([&] { return popup->currentUrl().contains(QLatin1String("/faq/")); }));
    // Waits for the history flags as well as the address: while canGoBack() still held, the next
    // request would be followed instead of ignored.
    ASSERT_TRUE(waitUntil([&] { return !view->canGoBack() && view->canGoForward(); }));
    Q_EMIT view->backRequested();
    EXPECT_TRUE(log().contains("[webview] H5 back ignored: no backward history"));
    EXPECT_TRUE(popup->isVisible());

    // A page's close is refused while its latest business request failed.
    implOf(view)->onBusinessRequestResult(false, 500, QStringLiteral("busy"));
    Q_EMIT view->closeRequested();
    EXPECT_TRUE(log().contains("H5 business request failed: code=500 desc=busy"));
    EXPECT_TRUE(log().contains("[webview] H5 close ignored while page content failed"));
    EXPECT_TRUE(popup->isVisible());
    // A later success lifts the refusal. The spy's count of 1 then covers both closes: the refused
    // one emitted nothing, the accepted one emitted once.
    implOf(view)->onBusinessRequestResult(true, 0, QString());
    Q_EMIT view->closeRequested();
    EXPECT_EQ(closedByPage.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return popup.isNull(); }));
}

TEST_F(ZRWebPagesTest, PhonePopupClosedByItsButtonIsNotClosedByThePage)
{
    QPointer<ZRWebPagePopup> popup = new ZRWebPagePopup(host.get());
    QSignalSpy closedByPage(popup.data(), &ZRWebPagePopup::closedByH5);
    popup->present();
    // No page is loaded in this case: the signals alone reach the popup's handlers.
    Q_EMIT popup->webView()->urlSchemeRequested(QStringLiteral("zorathquill://open/stock"));
    Q_EMIT popup->webView()->goPageRequested(QStringLiteral("trade"));
    EXPECT_TRUE(log().contains("[webview] custom-scheme navigation dropped (not supported in phone popup): "
                               "url=zorathquill://open/stock"));
    EXPECT_TRUE(log().contains("[webview] native page route dropped (not supported in phone popup): path=trade"));
    Q_EMIT popup->webView()->navbarVisibilityRequested(false);
    EXPECT_FALSE(popup->isTitleBarVisible());
    popup->close();
    ASSERT_TRUE(waitUntil([&] { return popup.isNull(); }));
    // Checked after the popup has gone, so a signal sent while it was closing would be in the
    // count too; the spy keeps its record when the sender is deleted.
    EXPECT_EQ(closedByPage.size(), 0);
}

TEST_F(ZRWebPagesTest, PhonePopupUserDetails)
{
    users().detail = R"({"nick":"demo"})";
    EXPECT_EQ(ZRWebPagePopup::userDetail(), QJsonObject({{"nick", "demo"}}));
    // Valid JSON, but an array: the result is an empty object and a line in the log.
    users().detail = R"([1,2])";
    EXPECT_EQ(ZRWebPagePopup::userDetail(), QJsonObject());
    EXPECT_TRUE(log().contains("[h5-user] user detail is not a JSON object"));

    QJsonObject heard{{"x", 1}};
    users().detail = R"({"nick":"demo"})";
    // Not forced and with a profile held, so the answer comes from what is there and the count
    // stays 0.
    ZRWebPagePopup::requestUserDetail(false, [&heard](const QJsonObject &detail) { heard = detail; });
    EXPECT_EQ(users().refreshes, 0);
    // Forced, or none held: refreshed first.
    ZRWebPagePopup::requestUserDetail(true, [&heard](const QJsonObject &detail) { heard = detail; });
    users().held = false;
    ZRWebPagePopup::requestUserDetail(false, [&heard](const QJsonObject &detail) { heard = detail; });
    // One refresh for the forced call and one for the call without a held profile. The fake sets
    // held again each time.
    EXPECT_EQ(users().refreshes, 2);
    EXPECT_EQ(heard, QJsonObject({{"nick", "demo"}}));
    EXPECT_TRUE(log().contains("[h5-user] UserDetail refresh success=true"));
    IZRUserDataService::setInstance(nullptr);
    ZRWebPagePopup::requestUserDetail(true, [&heard](const QJsonObject &detail) { heard = detail; });
    // heard still had the nick from the call before, so an empty object shows that the callback
    // ran even without a service.
    EXPECT_EQ(heard, QJsonObject());
    // The fixture registers the fake once for the suite, not before each case, so it has to be put
    // back here for the cases that follow.
    IZRUserDataService::setInstance(&users());
}

TEST_F(ZRWebPagesTest, CaptchaReportsExactlyOnce)
{
    CZRWebViewModuleImpl module;
    ZRCaptchaHeard heard;
    const auto record = [&heard](EnZRCaptchaResult result, const QString &text) { heard.emplace_back(result, text); };

    // The blanks and the capital letter are deliberate input: the theme must reach the address and
    // the page as "dark".
    module.showCaptcha(host.get(), QStringLiteral(" Dark "), QStringLiteral("安全验证"), record);
    QPointer<ZRWebCaptchaPopup> popup = module.captchaPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->size(), QSize(ZRWebCaptchaPopup::kPanelSize, ZRWebCaptchaPopup::kPanelSize));
    EXPECT_EQ(popup->windowModality(), Qt::WindowModal);
    ZRWebViewWidget *view = popup->webView();
    ASSERT_TRUE(waitForLoaded(view)) << log().dump();
    EXPECT_TRUE(log().contains("[webview][captcha] present: url=" + h5Url("/captcha/?theme=dark").toStdString()));
    EXPECT_EQ(evaluate(view, QStringLiteral("document.querySelector('.t-captcha-container').dataset.theme")),
              QJsonValue(QStringLiteral("dark")));
    // The page takes the popup's colour, once per document.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("!!document.getElementById('__zrCaptchaHostStyle')")));
    // The wait above only shows that the style is there; the count shows that it was not added
    // twice.
    EXPECT_EQ(evaluate(view, QStringLiteral("document.querySelectorAll('#__zrCaptchaHostStyle').length")), QJsonValue(1));

    // click() returns undefined, which JSON cannot carry; the ", 0" gives the script a value that
    // can be returned.
    evaluate(view, QStringLiteral("document.getElementById('verify').click(), 0"));
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); })) << log().dump();
    ASSERT_TRUE(waitUntil([&] { return popup.isNull(); }));
    // A second report would arrive without notice, so the case gives it time before it compares
    // the whole list, which must hold exactly one entry.
    quietFor(100);
    EXPECT_EQ(heard, (ZRCaptchaHeard{{kZRCaptchaSolved, QStringLiteral("t r")}}));
    // The log gives the length of the value, not its text: "t r" has 3 characters.
    EXPECT_TRUE(log().contains("[webview][captcha] result: form=android, outcome=0, value_len=3"));

    // Closed by the user: 1, once, also after a later report.
    heard.clear();
    module.showCaptcha(host.get(), QStringLiteral("light"), QString(), record);
    popup = module.captchaPopup();
    ASSERT_TRUE(popup);
    popup->close();
    // Called before the event loop turns, while the closed popup still exists. After a wait the
    // QPointer would be null.
    popup->handleResult(QJsonObject{{"ticket", "a"}, {"randstr", "b"}});
    EXPECT_TRUE(log().contains("[webview][captcha] duplicate result ignored (already settled)"));
    ASSERT_TRUE(waitUntil([&] { return popup.isNull(); }));
    EXPECT_EQ(heard, (ZRCaptchaHeard{{kZRCaptchaClosed, QString()}}));

    // A second captcha settles the first with 1 before it shows.
    heard.clear();
    ZRCaptchaHeard second;
    module.showCaptcha(host.get(), QStringLiteral("light"), QString(), record);
    module.showCaptcha(host.get(), QStringLiteral("light"), QString(),
                       [&second](EnZRCaptchaResult result, const QString &text) { second.emplace_back(result, text); });
    // Checked without a wait: the first callback has to run within the second showCaptcha(). The
    // second list must still be empty, so the cancellation does not reach the wrong caller.
    EXPECT_EQ(heard, (ZRCaptchaHeard{{kZRCaptchaClosed, QString()}}));
    EXPECT_TRUE(log().contains("[webview][captcha] reopened while one is open: cancel previous"));
    EXPECT_TRUE(second.empty());
    // The page's own close button: 1.
    view = module.captchaPopup()->webView();
    ASSERT_TRUE(waitForLoaded(view));
    evaluate(view, QStringLiteral("document.getElementById('close').click(), 0"));
    ASSERT_TRUE(waitUntil([&] { return !second.empty(); }));
    EXPECT_EQ(second, (ZRCaptchaHeard{{kZRCaptchaClosed, QString()}}));
}

TEST_F(ZRWebPagesTest, CaptchaOfTheLegacyIosPage)
{
    // The flag notifies nobody: the agent is set as the engine's start would.
    ZRClientIdentity::instance().setLegacyIosCompatTokenEnabled(true);
    // Has to happen before showCaptcha(), so that the page is requested with this agent and the
    // result is logged as form=ios instead of form=android.
    ZRWebViewManager::instance().profile()->setHttpUserAgent(
        QString::fromStdString(ZRWebViewManager::staticUserAgent()));
    CZRWebViewModuleImpl module;
    ZRCaptchaHeard heard;
    module.showCaptcha(host.get(), QStringLiteral("light"), QString(),
                       [&heard](EnZRCaptchaResult result, const QString &text) { heard.emplace_back(result, text); });
    ZRWebViewWidget *view = module.captchaPopup()->webView();
    ASSERT_TRUE(waitForLoaded(view));
    evaluate(view, QStringLiteral("document.getElementById('verify').click(), 0"));
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    // The identity and the profile outlive the case, so the flag is cleared first and the agent is
    // then built again without it.
    ZRClientIdentity::instance().setLegacyIosCompatTokenEnabled(false);
    ZRWebViewManager::instance().profile()->setHttpUserAgent(
        QString::fromStdString(ZRWebViewManager::staticUserAgent()));
    EXPECT_EQ(heard, (ZRCaptchaHeard{{kZRCaptchaSolved, QStringLiteral("t r")}}));
    EXPECT_TRUE(log().contains("[webview][captcha] result: form=ios, outcome=0"));
}

TEST_F(ZRWebPagesTest, DialogShowsPagesAndOpensNewOnes)
{
    QPointer<ZRWebViewDialog> dialog = new ZRWebViewDialog;
    dialog->setDialogTitle(QStringLiteral("账户"));
    auto *label = dialog->findChild<ZRLabel *>();
    ASSERT_NE(label, nullptr);
    // Plain text keeps markup in a title from being rendered; the title with the tags further down
    // relies on it.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    dialog->setNavBarStyle(ZRWebViewDialog::kNavBarNone);
    dialog->openUrl(h5Url("/h5/account/"));
    dialog->show();
    auto *address = dialog->findChild<QLineEdit *>();
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(address->isVisible());
    ZRWebViewWidget *view = dialog->webWidget();
    ASSERT_TRUE(waitForLoaded(view));
    // The address line follows the page even while the bar that holds it is hidden.
    ASSERT_TRUE(waitUntil([&] { return address->text() == h5Url("/h5/account/"); }));

    // A title the page asks for changes the row, not the dialog's title; as plain text.
    Q_EMIT view->titleChangeRequested(QStringLiteral("<b>页</b>"));
    EXPECT_EQ(label->text(), QStringLiteral("<b>页</b>"));
    EXPECT_EQ(dialog->dialogTitle(), QStringLiteral("账户"));

    // Blanks in the address line load nothing.
    dialog->setNavBarStyle(ZRWebViewDialog::kNavBarDefault);
    EXPECT_TRUE(address->isVisible());
    // Counted just before the key press, so that only a load caused by it could change the number.
    const int loads = requestsFor("/h5/account/");
    address->setText(QStringLiteral("   "));
    QTest::keyClick(address, Qt::Key_Return);
    // There is no event to wait for when nothing happens, so the case lets some time pass and then
    // compares the counts.
    quietFor(200);
    EXPECT_EQ(requestsFor("/h5/account/"), loads);

    // A right-button drag on the title moves nothing; a left one does.
    const QPoint start = dialog->pos();
    const QPoint grip = label->rect().center();
    QTest::mousePress(label, Qt::RightButton, {}, grip);
    // Built by hand to state the held button: a move has no button of its own, hence NoButton, and
    // the argument after it names the one that is down.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 30)), QPointF(label->mapToGlobal(grip + QPoint(40, 30))),
                     Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::RightButton, {}, grip);
    EXPECT_EQ(dialog->pos(), start);
    QTest::mousePress(label, Qt::LeftButton, {}, grip);
    QMouseEvent drag(QEvent::MouseMove, QPointF(grip + QPoint(40, 30)), QPointF(label->mapToGlobal(grip + QPoint(40, 30))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(label, &drag);
    QTest::mouseRelease(label, Qt::LeftButton, {}, grip);
    // The pointer moved from grip to grip + (40, 30) with the left button down, and the dialog
    // moved by the same amount.
    EXPECT_EQ(dialog->pos(), start + QPoint(40, 30));

    // A new page: another dialog, titled, for the page's own origin only;
    // another site goes to the system browser, other schemes and an empty
    // address nowhere.
    ZRTestSystemBrowser browser;
    Q_EMIT view->newPageRequested(QString(), QStringLiteral("x"), false);
    Q_EMIT view->newPageRequested(QStringLiteral("javascript:alert(1)"), QStringLiteral("x"), false);
    Q_EMIT view->newPageRequested(QStringLiteral("file:///etc/passwd"), QStringLiteral("x"), false);
    Q_EMIT view->newPageRequested(QStringLiteral("https://other.example.test/x"), QStringLiteral("x"), false);
    Q_EMIT view->newPageRequested(h5Url("/x").replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")),
                                  QStringLiteral("x"), false);
    EXPECT_EQ(zrOpenDialogs().size(), 1);
    // Holds the two http(s) addresses in the order they were asked for; the empty address and the
    // refused schemes left no entry.
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(QStringLiteral("https://other.example.test/x")),
                                           QUrl(h5Url("/x").replace(QStringLiteral("127.0.0.1"),
                                                                    QStringLiteral("localhost")))}));
    EXPECT_TRUE(log().contains("[webview] new page refused: scheme 'javascript'"));
    EXPECT_TRUE(log().contains("[webview] new page refused: scheme 'file'"));
    // A relative address takes the origin of the page that asks, so it opens in a dialog.
    Q_EMIT view->newPageRequested(QStringLiteral("/faq/#/article/891235199123944448"), QStringLiteral("指标"), false);
    ASSERT_EQ(zrOpenDialogs().size(), 2);
    QPointer<ZRWebViewDialog> opened;
    // The list has no fixed order, so the new dialog is found as the one that is not the first.
    for (ZRWebViewDialog *other : zrOpenDialogs())
        if (other != dialog)
            opened = other;
    EXPECT_EQ(opened->dialogTitle(), QStringLiteral("指标"));
    ASSERT_TRUE(waitForLoaded(opened->webWidget()));
    // Compared with its fragment, which names the article and which the server's request list
    // could not show.
    EXPECT_EQ(pageOf(opened->webWidget())->url(), QUrl(h5Url("/faq/#/article/891235199123944448")));
    // It lives on when the first closes; the page's close closes it.
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // The first dialog is already deleted here, so the one it opened cannot be its child.
    ASSERT_TRUE(opened);
    Q_EMIT opened->webWidget()->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return opened.isNull(); }));
}

TEST_F(ZRWebPagesTest, DialogsAndTheDialogsTheyOpenCloseAtLogout)
{
    QPointer<ZRWebViewDialog> dialog = new ZRWebViewDialog;
    dialog->openUrl(h5Url("/h5/account/"));
    dialog->show();
    ASSERT_TRUE(waitForLoaded(dialog->webWidget()));
    // Opened through the first dialog, not by the case, to show that logout reaches dialogs the
    // case never created itself.
    Q_EMIT dialog->webWidget()->newPageRequested(h5Url("/faq/"), QStringLiteral("帮助"), false);
    ASSERT_EQ(zrOpenDialogs().size(), 2);
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(waitUntil([] { return zrOpenDialogs().isEmpty(); }));
    // A separate wait: a closed dialog leaves the list as soon as it is hidden, but the QPointer
    // turns null only when it is deleted.
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

