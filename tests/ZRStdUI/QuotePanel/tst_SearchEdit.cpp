/*
 * Feeds a search edit key, input-method, focus and hover events and checks which signals come out
 * and how its parts are laid out. SetUp starts configuration, message dispatch and language on top
 * of the shared fixture, and TearDown stops them in the reverse order. Composition is simulated by
 * compose(), which sends one input-method event synchronously, so its direct effects can be
 * checked on the next line. Effects put off to a later turn of the event loop need processEvents()
 * or waitFor() first.
 */
#include "ZRQuotePanelFixture.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

class SearchEditTest : public zrtest::QuotePanelFixture
{
protected:
    void SetUp() override
    {
        QuotePanelFixture::SetUp();
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
    }
    void TearDown() override
    {
        // The language is static state and one test switches it to English, so it is put back
        // before the service stops.
        IZRLang::switchLanguage(kZRLangZhCn);
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    // A non-empty preedit starts or continues a composition. An empty one ends it, inserting the
    // commit text if there is any and cancelling otherwise.
    static void compose(QWidget *target, const QString &preedit, const QString &commit = QString())
    {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QCoreApplication::sendEvent(target, &event);
    }
};

TEST_F(SearchEditTest, ReturnIsSuppressedWhileComposingAndRightAfterACommit)
{
    ZRSearchEdit edit;
    QSignalSpy returns(&edit, &ZRSearchEdit::returnPressed);
    QSignalSpy composing(&edit, &ZRSearchEdit::compositionChanged);

    compose(edit.lineEdit(), QStringLiteral("pin"));
    EXPECT_TRUE(edit.isComposing());
    ASSERT_EQ(composing.count(), 1);
    EXPECT_TRUE(composing.at(0).at(0).toBool());
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(returns.count(), 0) << "while composing";

    // Sent to the search edit itself: handed on to the line edit.
    compose(&edit, QString(), QStringLiteral("平安"));
    // The commit came with an empty preedit, so composition has ended, and that is the second
    // compositionChanged.
    EXPECT_FALSE(edit.isComposing());
    EXPECT_EQ(composing.count(), 2);
    EXPECT_EQ(edit.text(), QStringLiteral("平安"));
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(returns.count(), 0) << "in the same turn as the commit";

    // Return stays blocked until the event loop has turned once after a commit. An input method
    // may use that key to confirm its text, and it must not count as a submit too.
    QCoreApplication::processEvents();
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
}

TEST_F(SearchEditTest, ResultNavigationTakesTheKeysFromTheEdit)
{
    ZRSearchEdit edit;
    edit.setText(QStringLiteral("00700"));
    QSignalSpy returns(&edit, &ZRSearchEdit::returnPressed);
    QSignalSpy keys(&edit, &ZRSearchEdit::navigationKey);

    edit.setResultNavigationEnabled(true);
    // Placed in the middle of the five characters, so a key that reached the line edit and moved
    // the cursor would be noticed.
    edit.lineEdit()->setCursorPosition(2);
    // Key_Return and Key_Enter are different key codes in Qt, the main key and the one on the
    // keypad, so both have to be taken over.
    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(edit.lineEdit(), Qt::Key(key));
    ASSERT_EQ(keys.count(), 5);
    EXPECT_EQ(keys.at(0).at(0).toInt(), int(Qt::Key_Up));
    EXPECT_EQ(keys.at(1).at(0).toInt(), int(Qt::Key_Down));
    EXPECT_EQ(returns.count(), 0) << "the edit never saw Return";
    EXPECT_EQ(edit.lineEdit()->cursorPosition(), 2);

    // While composing the keys belong to the input method.
    compose(edit.lineEdit(), QStringLiteral("x"));
    QTest::keyClick(edit.lineEdit(), Qt::Key_Down);
    EXPECT_EQ(keys.count(), 5);
    // Cancels the composition without committing text. Return works again below with no event loop
    // turn in between, unlike after a commit.
    compose(edit.lineEdit(), QString());

    edit.setResultNavigationEnabled(false);
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(keys.count(), 5);
    EXPECT_EQ(returns.count(), 1);
}

TEST_F(SearchEditTest, TopBarClearButtonVariantsAndDisabledLook)
{
    QWidget window;
    // A second place for the focus, needed to show the search edit losing it.
    auto *other = new QLineEdit(&window);
    other->move(0, 50);
    auto *edit = new ZRSearchEdit(&window);
    edit->setGeometry(0, 0, 240, 28);
    edit->setZrStyle(ZRSearchEdit::kTopBar);
    EXPECT_EQ(edit->zrStyleName(), QLatin1String("kTopBar"));
    EXPECT_EQ(edit->lineEdit()->property("zrSearchVariant").toString(), QLatin1String("topbar"));
    EXPECT_EQ(edit->lineEdit()->height(), 28);
    EXPECT_EQ(edit->searchIcon()->iconColorToken(), QLatin1String("ct-icon-h2"));
    EXPECT_EQ(edit->clearButton()->objectName(), QLatin1String("zrSearchClear"));
    window.show();
    // Keyboard focus is given only inside the active window, and activation may arrive late, hence
    // the waits below.
    QApplication::setActiveWindow(&window);

    edit->setText(QStringLiteral("abc"));
    EXPECT_TRUE(edit->clearButton()->isHidden()) << "text without focus";
    edit->setFocus();
    // Focus set on the search edit ends up in its inner line edit.
    ASSERT_TRUE(zrtest::waitFor([&] { return edit->lineEdit()->hasFocus(); }));
    EXPECT_FALSE(edit->clearButton()->isHidden());
    // The button starts at x 220 and is centred at y 6. The right text margin of 21 stops the text
    // at x 219, just short of it.
    EXPECT_EQ(edit->clearButton()->pos(), QPoint(240 - 20, (28 - 16) / 2));
    EXPECT_EQ(edit->lineEdit()->textMargins(), QMargins(25, 0, 21, 0));
    QTest::mouseClick(edit->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->clearButton()->isHidden());
    // The button shows again without a new setFocus(), so clicking it did not take the focus away.
    edit->setText(QStringLiteral("abc"));
    EXPECT_FALSE(edit->clearButton()->isHidden());
    other->setFocus();
    ASSERT_TRUE(zrtest::waitFor([&] { return other->hasFocus(); }));
    EXPECT_TRUE(edit->clearButton()->isHidden()) << "focus gone";

    edit->setEnabled(false);
    EXPECT_DOUBLE_EQ(edit->searchIcon()->iconOpacity(), 0.4);
    EXPECT_EQ(edit->searchIcon()->iconState(), FWidgetState::Disabled);
    EXPECT_EQ(edit->lineEdit()->palette().color(QPalette::PlaceholderText), QColor(0xC0, 0xC0, 0xC0));
    edit->setEnabled(true);

    // Expected geometry per style. The left text margin clears the icon: 8 + 20 = 28 stays under
    // 32, and 10 + 16 = 26 stays under 29.
    const struct
    {
        ZRSearchEdit::ZRSearchEditStyle style;
        const char *variant;
        int height;
        int margin;
        int iconSize;
        int iconX;
    } cases[] = {
        {ZRSearchEdit::kDefault, "", 30, 32, 20, 8},
        {ZRSearchEdit::kPopupField, "popupField", 36, 29, 16, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variant);
        edit->setZrStyle(c.style);
        EXPECT_EQ(edit->lineEdit()->property("zrSearchVariant").toString(), QLatin1String(c.variant));
        EXPECT_EQ(edit->lineEdit()->height(), c.height);
        EXPECT_EQ(edit->lineEdit()->textMargins().left(), c.margin);
        EXPECT_EQ(edit->searchIcon()->iconSize(), c.iconSize);
        EXPECT_EQ(edit->searchIcon()->x(), c.iconX);
        // The text is still "abc", but the focus is elsewhere, so changing the style must not
        // bring the button back.
        EXPECT_TRUE(edit->clearButton()->isHidden());
    }
}

TEST_F(SearchEditTest, PlaceholderFollowsTheLanguageAndTheStoredId)
{
    ZRSearchEdit edit;
    EXPECT_EQ(edit.placeholderTextId(), 70003);
    // Guards the comparisons below, which would also hold if both sides were empty.
    for (const EnZRLanguage language : {kZRLangZhCn, kZRLangZhTc, kZRLangEn})
        EXPECT_FALSE(IZRLang::tr(70003, language).isEmpty()) << language;
    EXPECT_EQ(edit.lineEdit()->placeholderText(), IZRLang::tr(70003));

    // A literal replaces the shown text but not the stored id, so the next language switch brings
    // the translated text back.
    edit.setPlaceholderText(QStringLiteral("literal"));
    EXPECT_EQ(edit.lineEdit()->placeholderText(), QLatin1String("literal"));
    ASSERT_TRUE(IZRLang::switchLanguage(kZRLangEn));
    EXPECT_EQ(edit.lineEdit()->placeholderText(), IZRLang::tr(70003, kZRLangEn));

    edit.setPlaceholderText(QStringLiteral("literal"));
    edit.setPlaceholderTextId(0);
    edit.setPlaceholderTextId(70003);
    EXPECT_EQ(edit.lineEdit()->placeholderText(), QLatin1String("literal")) << "0 and the same id change nothing";
    // An id that differs from the stored one replaces the literal at once.
    edit.setPlaceholderTextId(70004);
    EXPECT_EQ(edit.lineEdit()->placeholderText(), IZRLang::tr(70004));
}

TEST_F(SearchEditTest, TopBarFontComesFromTheBodyTokenOnly)
{
    {
        ZRSearchEdit edit;
        edit.setZrStyle(ZRSearchEdit::kTopBar);
        EXPECT_EQ(edit.lineEdit()->font().pixelSize(), 13);
    }
    // This table names its token "body" in lower case, which does not match "Body". The 19 pixel
    // size is therefore not picked up, and the font equals that of a plain line edit.
    zrtest::loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>19</font_size><line_height>20</line_height>"
                                "</font_token></t>");
    ZRLineEdit plain;
    ZRSearchEdit edit;
    edit.setZrStyle(ZRSearchEdit::kTopBar);
    EXPECT_EQ(edit.lineEdit()->font(), plain.font()) << "no \"Body\" token: the edit's own font";
}

} // namespace

namespace {

TEST_F(SearchEditTest, EnteringSetsTheHoverHook)
{
    ZRSearchEdit edit;
    edit.setZrStyle(ZRSearchEdit::kTopBar);
    EXPECT_FALSE(edit.lineEdit()->property("zrHovered").toBool());
    // The event goes to the outer widget, while the mark appears as a property on the inner line
    // edit.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&edit, &enter);
    EXPECT_TRUE(edit.lineEdit()->property("zrHovered").toBool());
    EXPECT_EQ(edit.lineEdit()->font().pixelSize(), 13) << "the token font survives the repolish";
    // Leaving re-checks on the next turn; the pointer is over nothing here.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&edit, &leave);
    ASSERT_TRUE(zrtest::waitFor([&] { return !edit.lineEdit()->property("zrHovered").toBool(); }));
}

} // namespace
