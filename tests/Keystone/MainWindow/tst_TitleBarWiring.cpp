// The main window's avatar and security search, against the local platform's
// user centre, image host and security search, and a scripted search service.
#include "../../ZRBaseBiz/LoginSupport/ZRLoginTestEnv.h"
#include "../../ZRBizData/Search/SearchTestSupport.h"

#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTitleSearch.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Search/CZRSecuritySearchService.h"
#include "ZRBizData/Search/ZRSecurityDirectory.h"
#include "ZRBizData/User/ZRUserDataService.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Image/ZRImageManager.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRAvatarButton.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "platform/Image/ZRTestImageServer.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// The picture is a single solid colour, so one sampled pixel is enough to tell which file the
// avatar shows, whatever size it was scaled to.
QByteArray png(const QColor &color)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A missing picture gives an invalid QColor, which equals none of the test colours. The function
// can therefore be polled before the first picture has arrived.
QColor centreColour(const ZRAvatarButton *avatar)
{
    const QImage image = avatar->avatarPixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// sendEvent delivers before it returns, so a test can check the effect of a key on its next line.
// The event stays owned by this function, which is why it can live on the stack.
void press(QWidget *target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class TitleBarWiring : public ZRLoginTestEnv
{
protected:
    static constexpr qint64 kAlice = 100000001;

    void SetUp() override
    {
        // The base fixture goes first, because the image server below is built on its server
        // member.
        ZRLoginTestEnv::SetUp();
        ZRPost::postInit();
        images = std::make_unique<ZRTestImageServer>(server);
        images->addImage("red.png", png(Qt::red), "image/png");
        images->addImage("green.png", png(Qt::green), "image/png");
        images->addImage("blue.png", png(Qt::blue), "image/png");
        ZRImageManager::Options options;
        options.env = "test";
        ZRImageManager::init(options);
    }
    void TearDown() override
    {
        // The steps run roughly backwards from SetUp. The image manager is shut down before the
        // image server it loads from goes away, and that server is released before the base class
        // tears down what it was built on.
        ZRUserManager::instance().reset();
        ZRImageManager::unInit();
        images.reset();
        ZRLoginTestEnv::TearDown();
    }

    // The user centre answers alice's profile with this avatar from now on.
    void setAvatar(const QByteArray &name)
    {
        // QJsonObject is a value type, so the inner object is a copy and has to be inserted back
        // before the whole profile is stored. Starting from the current profile keeps its other
        // fields unchanged.
        QJsonObject profile = centre.profileOf(kAlice);
        QJsonObject about = profile.value("profile").toObject();
        about.insert("avatar", QString::fromLatin1(images->url(name)));
        profile.insert("profile", about);
        centre.setProfile(kAlice, profile);
    }
    // Fetched again and announced the way the business-data module does.
    void refreshProfile(ZRMsgId announce)
    {
        // The flag takes the value of ok, so a failed fetch ends in the same timeout as one that
        // never answers. A failed ASSERT leaves only this helper: the message is then not posted,
        // and the calling test runs on to its own checks.
        bool done = false;
        ZRUserManager::instance().refreshUserDetail([&](bool ok, const std::string &) { done = ok; });
        ASSERT_TRUE(waitFor([&] { return done; }));
        // Posted only after the fetch has succeeded, so whoever handles the message finds the new
        // profile already in place.
        IZRMessageDispatch::postAsync(announce, nullptr);
    }

    // The window shown and active, its title search field focused; null when
    // the window never became active.
    static ZRSearchEdit *typingInTitleSearch(ZRMainWindow &window)
    {
        // Keyboard focus only takes effect in the active window, so the wait for activation comes
        // before setFocus. Callers must check the result for null before they use it.
        window.show();
        window.activateWindow();
        if (!waitFor([&] { return window.isActiveWindow(); }))
            return nullptr;
        ZRSearchEdit *edit = window.titleBar()->searchEdit();
        edit->lineEdit()->setFocus();
        return edit;
    }

    std::unique_ptr<ZRTestImageServer> images;
};

TEST_F(TitleBarWiring, AvatarFollowsTheProfileAndLogOutBringsTheDefaultBack)
{
    // Declared before the window, so the user service exists when the window is built and outlives
    // it at the end of the test.
    ZRUserDataService users;
    ZRMainWindow window;
    ZRAvatarButton *avatar = window.titleBar()->avatarButton();
    EXPECT_TRUE(avatar->avatarPixmap().isNull()) << "logged out: the default icon";
    EXPECT_TRUE(avatar->avatarUrl().isEmpty());

    setAvatar("red.png");
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    bool fetched = false;
    ZRUserManager::instance().ensureUserDetail([&](bool ok, const std::string &) { fetched = ok; });
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    // The login message follows the completed profile fetch, so the avatar address is already
    // known when the window reacts. The picture itself is still loaded afterwards, hence the
    // polling below.
    IZRMessageDispatch::postAsync(kZRMsg_LoginReady, nullptr);
    ASSERT_TRUE(waitFor([&] { return centreColour(avatar) == QColor(Qt::red); }));
    EXPECT_EQ(avatar->avatarUrl(), QString::fromLatin1(images->url("red.png")));

    // A refreshed profile with another picture.
    setAvatar("green.png");
    refreshProfile(kZRMsg_UserDetailRefreshed);
    ASSERT_TRUE(waitFor([&] { return centreColour(avatar) == QColor(Qt::green); }));

    // Log-out while the next picture is still on its way: it never shows.
    images->setDelayMs("blue.png", 1500);
    setAvatar("blue.png");
    refreshProfile(kZRMsg_UserDetailRefreshed);
    // The request count shows that the download really started before the log-out. The delay set
    // above keeps its answer back meanwhile.
    ASSERT_TRUE(waitFor([&] { return images->requestCount("blue.png") == 1; }));
    // Baseline taken while the blue picture is still held back. Any growth of the memory figure
    // after this point is read as that picture having been decoded.
    const int64_t decodedBefore = ZRImageManager::stats().memoryBytes;
    // Login and profile are both cleared before the log-out is announced, so handlers of the
    // message no longer find a user.
    ZRLoginManager::instance().doLogoutLocal({});
    ZRUserManager::instance().reset();
    IZRMessageDispatch::postAsync(kZRMsg_Logout, nullptr);
    ASSERT_TRUE(waitFor([&] { return avatar->avatarPixmap().isNull(); }));
    EXPECT_TRUE(avatar->avatarUrl().isEmpty());
    // The late picture is decoded and answered in one step of the main thread.
    ASSERT_TRUE(waitFor([&] { return ZRImageManager::stats().memoryBytes > decodedBefore; }));
    // This check means something only after the wait above. Made earlier, it would pass simply
    // because the picture had not arrived yet.
    EXPECT_TRUE(avatar->avatarPixmap().isNull());

    // A profile message of the ended login finds no profile.
    IZRMessageDispatch::postAsync(kZRMsg_UserDetailRefreshed, nullptr);
    // A message that should change nothing leaves nothing to wait for. A second message is
    // therefore posted behind it, and once that one is delivered the first has had its turn too.
    bool delivered = false;
    QObject marker;
    IZRMessageDispatch::bind(0xFFFF, [&](ZRMsgId, std::shared_ptr<ZRMessageBody>) { delivered = true; }, &marker);
    IZRMessageDispatch::postAsync(0xFFFF, nullptr);
    ASSERT_TRUE(waitFor([&] { return delivered; }));
    // The handler refers to a local variable, so it is removed before the test's locals go away.
    IZRMessageDispatch::unBind(&marker);
    EXPECT_TRUE(avatar->avatarPixmap().isNull());
    EXPECT_TRUE(avatar->avatarUrl().isEmpty());
}

TEST_F(TitleBarWiring, AvatarWithoutUserServiceStaysDefault)
{
    // The case depends on no user service being registered, so this is checked before the window
    // is built.
    ASSERT_EQ(IZRUserDataService::instance(), nullptr);
    ZRMainWindow window;
    // Sent synchronously, so the checks below can follow without a wait.
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, nullptr);
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    EXPECT_TRUE(window.titleBar()->avatarButton()->avatarPixmap().isNull());
    EXPECT_TRUE(window.titleBar()->avatarButton()->avatarUrl().isEmpty());
}

TEST_F(TitleBarWiring, SearchDropsDownPlatformMatchesAndTheKeyboardChoosesOne)
{
    loadShippedPinyin();
    ZRTestSecurityDirectory directory;
    directory.attach(server);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // No local directory: every search is answered by the platform.
    CZRSecuritySearchService service(folder.filePath("writable"), folder.filePath("data/stock.db"), false,
                                     folder.filePath("data"));

    ZRMainWindow window;
    ZRSearchEdit *edit = typingInTitleSearch(window);
    ASSERT_TRUE(edit);
    QSignalSpy chosen(window.titleSearch(), &ZRTitleSearch::securityChosen);
    QObject opened;
    QStringList openedCodes;
    IZRMessageDispatch::bind(kZRMsg_OpenStockDetail, [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        openedCodes << QString::fromStdString(body->exdata());
    }, &opened);
    // Starts on the home page, so that the quote page found at the end can only come from the
    // choice.
    window.navList()->setCurrentIndex(ZRMainWindow::kHomePageIndex);
    edit->setText(QStringLiteral("00700"));
    ASSERT_TRUE(waitFor([&] { return window.titleSearch()->isPopupVisible(); }));
    EXPECT_EQ(window.titleSearch()->shownSymbols().value(0), QStringLiteral("00700"));
    // Lets pending window and focus events run first. Otherwise a popup that takes the activation
    // a moment later would go unnoticed by the two checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window) << "typing stays in the field";
    EXPECT_EQ(QApplication::focusWidget(), edit->lineEdit());
    EXPECT_FALSE(window.titleSearch()->popup()->rowGeometry(0).isNull());

    // Down marks the best match, Return chooses it; the keys never reach the text.
    press(edit->lineEdit(), Qt::Key_Down);
    press(edit->lineEdit(), Qt::Key_Return);
    // Asserted rather than expected, because the next lines read the first entry of the spy.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("hk"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("00700"));
    EXPECT_FALSE(window.titleSearch()->isPopupVisible());
    EXPECT_TRUE(window.titleSearch()->shownSymbols().isEmpty());
    // The choice opens the security on the quote page, as a code asked for elsewhere.
    ASSERT_TRUE(waitFor([&] { return !openedCodes.isEmpty(); }));
    IZRMessageDispatch::unBind(&opened);
    // The signal carries market and code as two arguments, while the message carries them joined:
    // "hk" and "00700" become "hk00700".
    EXPECT_EQ(openedCodes, QStringList{QStringLiteral("hk00700")});
    EXPECT_EQ(window.pages()->currentIndex(), ZRMainWindow::kQuotePageIndex);
    EXPECT_TRUE(edit->text().isEmpty()) << "the field is ready for the next search";
    EXPECT_FALSE(window.titleSearch()->isPopupVisible());
    EXPECT_FALSE(directory.requests(ZRTestSecurityDirectory::kSearchPath).isEmpty());

    // With the list closed the arrow keys move the cursor again.
    {
        // With the field's signals blocked, setting the text starts no search and the list stays
        // closed. The braces end the blocking before the keys are sent.
        const QSignalBlocker quiet(edit);
        edit->setText(QStringLiteral("00700"));
    }
    // The text has five characters, so position 5 is its end and one step left must give 4.
    edit->lineEdit()->setCursorPosition(5);
    press(edit->lineEdit(), Qt::Key_Left);
    EXPECT_EQ(edit->lineEdit()->cursorPosition(), 4);
}

// A fresh data home: the first directory download makes pinyin, code and
// Chinese names searchable in the title bar without asking the server.
TEST_F(TitleBarWiring, TitleSearchFindsTencentByPinyinAfterTheFirstDirectoryDownload)
{
    loadShippedPinyin();
    ZRTestSecurityDirectory directory;
    directory.attach(server);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir().mkpath(folder.filePath("data"));
    // The database file is in place before the service is constructed with its path, and its
    // folder has to exist before the file can be written.
    ASSERT_TRUE(directory.writeReferenceDatabase(folder.filePath("data/stock.db")));
    CZRSecuritySearchService service(folder.filePath("writable"), folder.filePath("data/stock.db"), true,
                                     folder.filePath("data"));
    // Both conditions are needed. The request count alone is reached while the answer is still
    // being processed, and an idle service alone could mean that the download has not begun.
    ASSERT_TRUE(waitFor([&] { return directory.requests(ZRTestSecurityDirectory::kDirectoryPath).size() == 1
                                     && !service.isRefreshing(); }, 60000));
    // Only the presence of a stored fetch time for this address is checked, not its value.
    qint64 fetchedAt = 0;
    ASSERT_TRUE(zrReadDirectoryFetchedAt(service.directoryPath(), service.directoryUrl(), fetchedAt));

    ZRMainWindow window;
    ZRSearchEdit *edit = typingInTitleSearch(window);
    ASSERT_TRUE(edit);
    QSignalSpy chosen(window.titleSearch(), &ZRTitleSearch::securityChosen);
    // The full pinyin, the pinyin initials, the code and the Chinese name must all lead to the
    // same security.
    for (const QString &typed : {QStringLiteral("tengxun"), QStringLiteral("txkg"), QStringLiteral("00700"),
                                 QStringLiteral("腾讯控股")}) {
        SCOPED_TRACE(typed.toStdString());
        edit->setText(typed);
        ASSERT_TRUE(waitFor([&] { return window.titleSearch()->isPopupVisible(); }));
        press(edit->lineEdit(), Qt::Key_Down);
        press(edit->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(chosen.count(), 1);
        // takeFirst also empties the spy, so the count of 1 asserted above holds anew in each
        // round.
        EXPECT_EQ(chosen.takeFirst(), (QVariantList{QStringLiteral("hk"), QStringLiteral("00700")}));
        // Each round starts from an empty field, whatever the choice left in it.
        edit->setText(QString());
    }
    EXPECT_TRUE(directory.requests(ZRTestSecurityDirectory::kSearchPath).isEmpty()) << "answered by the directory";
}

// Answers when the test says so, in any order, and never cancels by itself.
class ScriptedSearch : public IZRSecuritySearchService
{
public:
    struct Call
    {
        QString keyword;
        QObject *owner;
        Callback callback;
    };
    // Registers itself as the global search service, so it must be created before the first text
    // is typed. The destructor clears the registration, which the test without a service relies
    // on.
    ScriptedSearch() { setInstance(this); }
    ~ScriptedSearch() override { setInstance(nullptr); }
    // Only stores the request, so nothing is answered before search returns. The position in calls
    // is the order of the searches and serves as the index for answer.
    void search(const QString &keyword, QObject *owner, Callback callback) override
    {
        calls.push_back({keyword, owner, std::move(callback)});
    }
    // Cancelling is recorded but the stored call remains. A cancelled search can thus still be
    // answered, and the title search has to discard such an answer itself.
    void cancelSearch(QObject *owner) override { cancelled.push_back(owner); }

    // The callback stays stored, so the same call can be answered more than once. An index that
    // was never searched makes at() throw.
    void answer(size_t call, const QStringList &symbols)
    {
        ZRSecuritySearchResult result;
        for (const QString &symbol : symbols)
            result.records.push_back(makeRecord("hk", symbol, symbol, symbol));
        calls.at(call).callback(result);
    }

    std::vector<Call> calls;
    std::vector<QObject *> cancelled;
};

TEST_F(TitleBarWiring, SearchAnswersForAnOlderTextChangeNothing)
{
    // Declared before the window, so it is registered while the window is built and still there
    // when the window is destroyed.
    ScriptedSearch service;
    ZRMainWindow window;
    window.show();
    ZRTitleSearch *search = window.titleSearch();
    ZRSearchEdit *edit = window.titleBar()->searchEdit();
    edit->lineEdit()->setFocus();

    // Two changes in a row without an answer leave calls 0 and 1 open, with call 1 belonging to
    // the current text.
    edit->setText(QStringLiteral(" tenc "));
    edit->setText(QStringLiteral("700"));
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[0].keyword, QStringLiteral("tenc")) << "searched trimmed";
    EXPECT_EQ(service.calls[1].owner, search);

    // The older answer arriving before the newer one shows nothing.
    service.answer(0, {"00001", "00002", "00003"});
    EXPECT_FALSE(search->isPopupVisible());
    service.answer(1, {"00700"});
    ASSERT_TRUE(search->isPopupVisible());
    EXPECT_FALSE(search->popup()->rowGeometry(0).isNull());
    // Rows are counted through their geometry: row 0 exists and row 1 does not, so exactly one
    // match is shown. The older answer would have filled three rows.
    EXPECT_TRUE(search->popup()->rowGeometry(1).isNull());
    EXPECT_TRUE(search->shownNote().isEmpty());
    // ... and arriving after it replaces nothing.
    service.answer(0, {"00001", "00002", "00003"});
    EXPECT_TRUE(search->popup()->rowGeometry(1).isNull());

    // More matches than rows: the list is cut.
    edit->setText(QStringLiteral("0"));
    QStringList many;
    // The numbers are padded to five digits, so 7 becomes "00007". Three more than the limit are
    // made, which leaves the list something to cut.
    for (int i = 0; i < ZRTitleSearch::kMaxRows + 3; ++i)
        many.append(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
    // Indices follow the searches of this test: "tenc" was 0, "700" was 1 and "0" is 2. A search
    // inserted earlier shifts every later index.
    service.answer(2, many);
    EXPECT_FALSE(search->popup()->rowGeometry(ZRTitleSearch::kMaxRows - 1).isNull());
    EXPECT_TRUE(search->popup()->rowGeometry(ZRTitleSearch::kMaxRows).isNull());

    // An answer without matches ends the search visibly: a note says none
    // was found, or that the search failed; Return and the arrows stay with
    // the field. Escape and an emptied field close the list.
    IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
    edit->setText(QStringLiteral("zzz"));
    service.answer(3, {});
    ASSERT_TRUE(search->isPopupVisible());
    EXPECT_TRUE(search->shownSymbols().isEmpty());
    // Guards the comparison below, which would also hold if the language files gave an empty text
    // for the note.
    EXPECT_FALSE(search->shownNote().isEmpty());
    EXPECT_EQ(search->shownNote(), IZRLang::tr(40007));
    // Called directly because answer cannot set the second field of the result. Call 3 is still
    // the newest search, so its second answer is accepted and replaces the note.
    service.calls.at(3).callback(ZRSecuritySearchResult{{}, 2});
    EXPECT_EQ(search->shownNote(), IZRLang::tr(40004));
    // With only a note in the list there is no row to choose, so Return has to come through as the
    // field's own signal.
    QSignalSpy returned(edit, &ZRSearchEdit::returnPressed);
    press(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    IZRLang::unInit();
    edit->setText(QStringLiteral("00"));
    service.answer(4, {"00700"});
    ASSERT_TRUE(search->isPopupVisible());
    press(edit->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(search->isPopupVisible());
    edit->setText(QStringLiteral("007"));
    service.answer(5, {"00700"});
    ASSERT_TRUE(search->isPopupVisible());
    // Earlier text changes may have recorded cancellations as well, so only the difference is
    // compared.
    const size_t cancelledBefore = service.cancelled.size();
    edit->setText(QString());
    EXPECT_FALSE(search->isPopupVisible());
    EXPECT_EQ(service.calls.size(), 6u) << "an empty field searches nothing";
    EXPECT_EQ(service.cancelled.size(), cancelledBefore + 1) << "and drops the running search";

    // Leaving the field closes the list.
    edit->setText(QStringLiteral("0070"));
    service.answer(6, {"00700"});
    ASSERT_TRUE(search->isPopupVisible());
    // The event is sent straight to the field, so the result does not depend on this window really
    // having been active.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit->lineEdit(), &focusOut);
    EXPECT_FALSE(search->isPopupVisible());

    // An answer after its window is gone finds nobody.
    {
        // The window lives only for this block. Its text change starts call 7, which is still
        // unanswered when the window is destroyed at the closing brace.
        ZRMainWindow closing;
        closing.titleBar()->searchEdit()->setText(QStringLiteral("00700"));
    }
    ASSERT_EQ(service.calls.size(), 8u);
    // No expectation follows: the test passes if the callback returns without touching the
    // destroyed window. The owner pointer stored with this call is stale by now and must not be
    // used.
    service.answer(7, {"00700"});
}

TEST_F(TitleBarWiring, SearchWithoutServiceSearchesNothing)
{
    ASSERT_EQ(IZRSecuritySearchService::instance(), nullptr);
    ZRMainWindow window;
    window.titleBar()->searchEdit()->setText(QStringLiteral("00700"));
    // The list is not even created when there is no service to search with, so popup() must be
    // checked for null before use.
    EXPECT_EQ(window.titleSearch()->popup(), nullptr);
}

} // namespace
