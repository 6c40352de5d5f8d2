/*
 * Puts card frames through construction, showing, restoring, linking, resizing and destruction,
 * and checks what the frame asks of its module, what it paints and what it saves. RecordingModule
 * writes the frame's calls into a Journal owned by the test, so their order can still be read
 * after the card is gone. Modules reach a frame in two ways: card() hands one over directly, while
 * RecordingFactory goes through the component registry. Because modules and factories hold the
 * journal by raw pointer, the journal has to be declared before the cards and has to outlive any
 * factory still registered. The painting tests compare pixels grabbed from a card, or from an
 * image painted directly.
 */
#include "ZRQuotePanelFixture.h"

#include "ZRCore/Component/ZRComponentRegistry.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"

#include <QBoxLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

using zrtest::QuotePanelFixture;

// Records every call the card makes.
struct Journal
{
    // Kept in call order and shared by every module given this journal. Tests clear it just before
    // a step, so the next comparison covers that step alone.
    QStringList calls;
    // Turns null by itself when the widget is destroyed, which lets a test see that the view is
    // gone without touching freed memory.
    QPointer<QWidget> view;
    // Sampled inside onDetached(). Once the card is gone the view is null whichever came first, so
    // the order of detaching and deleting has to be noted at that moment.
    bool viewAliveAtDetach = false;
};

class RecordingModule : public IZRComponentModule
{
public:
    RecordingModule(Journal *journal, bool editor, QJsonObject state = {})
        : m_journal(journal)
        , m_editor(editor)
        , m_state(std::move(state))
    {
    }
    QWidget *createView(QWidget *parent) override
    {
        m_journal->calls << QStringLiteral("createView");
        // The view belongs to its Qt parent. The module keeps no reference of its own, and the
        // journal merely watches it.
        m_journal->view = new QWidget(parent);
        return m_journal->view;
    }
    void onAttached() override { m_journal->calls << QStringLiteral("attached"); }
    void onDetached() override
    {
        m_journal->calls << QStringLiteral("detached");
        m_journal->viewAliveAtDetach = !m_journal->view.isNull();
    }
    void onShown() override { m_journal->calls << QStringLiteral("shown"); }
    void onHidden() override { m_journal->calls << QStringLiteral("hidden"); }
    // Returns the state given at construction. restoreState() below logs its argument but does not
    // store it, so a restore never changes what is saved later.
    QJsonObject saveState() override { return m_state; }
    void restoreState(const QJsonObject &state) override
    {
        // Compact JSON has no spaces or line breaks, so an entry can be compared as one string:
        // {"k": 1} is logged as restore:{"k":1}, and an empty object as restore:{}.
        m_journal->calls << QStringLiteral("restore:") + QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
    }
    void followCode(const QString &code) override
    {
        // Stored exactly as received. Any trimming seen in the tests has therefore been done by
        // the card before this call.
        m_code = code;
        m_journal->calls << QStringLiteral("follow:") + code;
    }
    QString currentCode() override { return m_code; }
    void clearSelection() override {}
    bool wantsCodeEditor() const override { return m_editor; }
    bool wantsStretch() override { return true; }

private:
    Journal *m_journal;
    bool m_editor;
    QJsonObject m_state;
    QString m_code;
};

// Hands out a new RecordingModule on every create(), all writing to the one journal and all with
// an empty saved state.
class RecordingFactory : public IZRComponentModuleFactory
{
public:
    RecordingFactory(Journal *journal, bool editor)
        : m_journal(journal)
        , m_editor(editor)
    {
    }
    std::unique_ptr<IZRComponentModule> create() override
    {
        return std::make_unique<RecordingModule>(m_journal, m_editor);
    }

private:
    Journal *m_journal;
    bool m_editor;
};

// Without a parent the caller must delete the card, so such tests wrap it in a unique_ptr. With a
// parent, Qt deletes it along with that parent.
ZRCardFrame *card(Journal *journal, bool editor, int group, QWidget *parent = nullptr, QJsonObject state = {})
{
    return new ZRCardFrame(std::make_unique<RecordingModule>(journal, editor, std::move(state)),
                           QStringLiteral("test.card"), QStringLiteral("Card"), group, parent);
}

ZRButton *buttonWithText(ZRCardFrame *c, const QString &text)
{
    // findChildren() searches at every depth, so the button may sit in a nested widget. The text
    // must match exactly, and null means that no such button exists.
    for (ZRButton *b : c->titleBar()->findChildren<ZRButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST_F(QuotePanelFixture, CardDrivesItsModuleThroughItsLife)
{
    // Declared outside the inner block because the calls made by the card's destruction are read
    // after that block.
    Journal journal;
    {
        std::unique_ptr<ZRCardFrame> c(card(&journal, true, 0));
        // Construction alone creates the view and then attaches the module. Neither waits for the
        // card to be shown.
        EXPECT_EQ(journal.calls, (QStringList{"createView", "attached"}));
        ASSERT_NE(c->codeEditor(), nullptr);
        // With an editor in the title bar there is no title label, and the title serves as the
        // editor's placeholder instead.
        EXPECT_EQ(c->titleLabel(), nullptr);
        EXPECT_EQ(c->codeEditor()->lineEdit()->placeholderText(), QLatin1String("Card"));
        c->show();
        EXPECT_EQ(journal.calls.last(), QLatin1String("shown"));
        // Both expected widths fit half the card's width, rounded down, less 10: 261 gives 130 -
        // 10 = 120, and 400 gives 200 - 10 = 190.
        c->resize(261, 200);
        EXPECT_EQ(c->codeEditor()->width(), 120);
        c->resize(400, 200);
        EXPECT_EQ(c->codeEditor()->width(), 190);

        journal.calls.clear();
        c->hide();
        c->show();
        EXPECT_EQ(journal.calls, (QStringList{"hidden", "shown"}));
        // Emptied while the card is still visible, so what remains afterwards comes from
        // destruction alone: one "detached", with no "hidden" before it.
        journal.calls.clear();
    }
    EXPECT_EQ(journal.calls, (QStringList{"detached"}));
    EXPECT_TRUE(journal.viewAliveAtDetach) << "the view is deleted after onDetached";
    EXPECT_TRUE(journal.view.isNull());

    Journal labelled;
    std::unique_ptr<ZRCardFrame> plain(card(&labelled, false, 0));
    EXPECT_EQ(plain->codeEditor(), nullptr);
    ASSERT_NE(plain->titleLabel(), nullptr);
    EXPECT_EQ(plain->titleLabel()->text(), QLatin1String("Card"));
    plain->setTitle(QStringLiteral("Other"));
    EXPECT_EQ(plain->titleLabel()->text(), QLatin1String("Other"));
}

TEST_F(QuotePanelFixture, CardStateAndCodeEntry)
{
    Journal journal;
    std::unique_ptr<ZRCardFrame> c(card(&journal, true, 0));
    QSignalSpy codes(c.get(), &ZRCardFrame::codeChanged);
    EXPECT_EQ(c->saveState(), (QJsonObject{{"code", ""}})) << "an empty module state is left out";

    journal.calls.clear();
    // The code is trimmed and followed before the module's state is restored. A missing "state"
    // key still reaches the module, as an empty object.
    c->restoreState(QJsonObject{{"code", "  00700 "}});
    EXPECT_EQ(journal.calls, (QStringList{"follow:00700", "restore:{}"}));
    EXPECT_EQ(c->codeEditor()->text(), QLatin1String("00700"));
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toString(), QLatin1String("00700"));

    journal.calls.clear();
    // A code that is blank after trimming is skipped, so there is no follow call and no signal.
    // The state next to it is restored all the same.
    c->restoreState(QJsonObject{{"code", "   "}, {"state", QJsonObject{{"k", 1}}}});
    EXPECT_EQ(journal.calls, (QStringList{"restore:{\"k\":1}"}));
    EXPECT_EQ(codes.count(), 1);

    // Unlike restoreState(), applyCode() does not filter out an empty code: it emits the signal
    // and clears the editor.
    c->applyCode(QString());
    EXPECT_EQ(codes.count(), 2) << "applyCode hands on an empty code too";
    EXPECT_TRUE(c->codeEditor()->text().isEmpty());

    // Code entry trims and ignores blanks.
    c->codeEditor()->setText(QStringLiteral("   "));
    // The key goes to the inner line edit, which is the widget that receives typing. Blank text
    // leaves the count at 2.
    QTest::keyClick(c->codeEditor()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(codes.count(), 2);
    c->codeEditor()->setText(QStringLiteral(" AAPL "));
    QTest::keyClick(c->codeEditor()->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(codes.count(), 3);
    EXPECT_EQ(codes.at(2).at(0).toString(), QLatin1String("AAPL"));
    EXPECT_EQ(c->currentCode(), QLatin1String("AAPL"));

    Journal stateful;
    // A module state that is not empty is nested under its own "state" key, apart from the card's
    // "code".
    std::unique_ptr<ZRCardFrame> s(card(&stateful, false, 0, nullptr, QJsonObject{{"sort", 2}}));
    EXPECT_EQ(s->saveState(), (QJsonObject{{"code", ""}, {"state", QJsonObject{{"sort", 2}}}}));

    // A null module is accepted. The card then falls back to a title label and saves just its
    // empty code.
    ZRCardFrame empty(nullptr, QStringLiteral("none"), QStringLiteral("None"), 0);
    EXPECT_EQ(empty.saveState(), (QJsonObject{{"code", ""}}));
    EXPECT_NE(empty.titleLabel(), nullptr);
}

TEST_F(QuotePanelFixture, LinkGroupsStayInsideTheirScope)
{
    Journal journal;
    QWidget window;
    auto *stack = new QStackedWidget(&window);
    // The pages start without a parent. addWidget() makes them children of the stack, so
    // destroying the window frees them and the cards on them.
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    stack->addWidget(page1);
    stack->addWidget(page2);
    auto *inner = new QWidget(page1);
    // From a's point of view b and c match in group and page, other differs in group, and
    // elsewhere shares the group but sits on the second page. That is why the call below reports
    // 2.
    ZRCardFrame *a = card(&journal, true, 2, inner);
    ZRCardFrame *b = card(&journal, true, 2, page1);
    ZRCardFrame *c = card(&journal, false, 2, inner);
    ZRCardFrame *other = card(&journal, true, 3, page1);
    ZRCardFrame *elsewhere = card(&journal, true, 2, page2);
    // The scope is the page held by the stacked widget, although a sits one level deeper, inside
    // inner.
    EXPECT_EQ(zrCardLinkScope(a), page1);
    EXPECT_EQ(zrCardLinkScope(nullptr), nullptr);

    QSignalSpy bSpy(b, &ZRCardFrame::codeChanged);
    QSignalSpy aSpy(a, &ZRCardFrame::codeChanged);
    // The sender is neither counted nor signalled. Its own codeChanged spy stays at 0, so a card
    // can pass a code on without triggering itself.
    EXPECT_EQ(zrApplyCodeToLinkGroup(a, QStringLiteral("00700")), 2);
    EXPECT_EQ(bSpy.count(), 1);
    EXPECT_EQ(aSpy.count(), 0);
    EXPECT_EQ(b->codeEditor()->text(), QLatin1String("00700"));
    // This card has no editor, so the code it received is read through currentCode().
    EXPECT_EQ(c->currentCode(), QLatin1String("00700"));
    EXPECT_TRUE(other->codeEditor()->text().isEmpty());
    EXPECT_TRUE(elsewhere->codeEditor()->text().isEmpty());

    // No stacked widget: the window is the scope, hidden parts included.
    QWidget plain;
    auto *hiddenPart = new QWidget(&plain);
    hiddenPart->hide();
    ZRCardFrame *x = card(&journal, false, 5, &plain);
    ZRCardFrame *y = card(&journal, false, 5, hiddenPart);
    EXPECT_EQ(zrCardLinkScope(x), &plain);
    EXPECT_EQ(zrApplyCodeToLinkGroup(x, QStringLiteral("AAPL")), 1);
    EXPECT_EQ(y->currentCode(), QLatin1String("AAPL"));

    // No other card under plain has group 0, so the code finds no receiver. The group button still
    // shows the number, and setGroupId() updates its text.
    ZRCardFrame *none = card(&journal, false, 0, &plain);
    EXPECT_EQ(buttonWithText(none, QStringLiteral("[0]")) != nullptr, true);
    EXPECT_EQ(zrApplyCodeToLinkGroup(none, QStringLiteral("X")), 0);
    none->setGroupId(7);
    EXPECT_NE(buttonWithText(none, QStringLiteral("[7]")), nullptr);
}

TEST_F(QuotePanelFixture, CardChromeTitleBarContentAndClose)
{
    Journal journal;
    std::unique_ptr<ZRCardFrame> c(card(&journal, false, 1));
    c->resize(200, 120);
    c->show();
    auto *ring = c->findChild<QWidget *>(QStringLiteral("zrCardEdgeRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->geometry(), c->rect());

    QImage image = zrtest::grab(*c);
    // The sample point lies well below the title bar and away from the edges, so it reads the
    // plain background.
    EXPECT_TRUE(zrtest::near(image.pixel(100, 80), zrtest::kCardBg));
    EXPECT_EQ(c->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    c->setBackgroundToken(QStringLiteral("ct-custom-bg"));
    EXPECT_TRUE(zrtest::near(zrtest::grab(*c).pixel(100, 80), zrtest::kCustomBg));

    // The 1 pixel margin, the ring and the background go together and come back together. With the
    // chrome hidden the content reaches the card's edge.
    c->setCardChromeVisible(false);
    EXPECT_EQ(c->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_TRUE(ring->isHidden());
    image = zrtest::grab(*c);
    EXPECT_EQ(qAlpha(image.pixel(100, 80)), 0) << "no background";
    EXPECT_EQ(qAlpha(image.pixel(100, 33)), 0) << "no separator";
    c->setCardChromeVisible(true);
    EXPECT_EQ(c->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    EXPECT_FALSE(ring->isHidden());

    ZRButton *group = buttonWithText(c.get(), QStringLiteral("[1]"));
    ZRButton *close = buttonWithText(c.get(), QStringLiteral("×"));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(close, nullptr);
    QSignalSpy closes(c.get(), &ZRCardFrame::closeRequested);
    // The request is sent on press, so the release far outside the button can neither cancel nor
    // repeat it.
    QTest::mousePress(close, Qt::LeftButton);
    EXPECT_EQ(closes.count(), 1) << "on press";
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(closes.count(), 1);

    auto *content = new QWidget;
    content->setMinimumHeight(24);
    // Passing false keeps the group and close buttons. The content goes directly before them and
    // takes the stretch, giving the order content, group, close.
    c->setTitleBarContent(content, false);
    auto *row = qobject_cast<QHBoxLayout *>(c->titleBar()->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(content) + 1, row->indexOf(group));
    EXPECT_EQ(row->indexOf(group) + 1, row->indexOf(close));
    EXPECT_EQ(row->stretch(row->indexOf(content)), 1);
    EXPECT_EQ(c->titleBar()->height(), 24) << "the content's height, also below 32";
    EXPECT_TRUE(c->titleLabel()->isHidden());
    EXPECT_FALSE(group->isHidden());

    auto *second = new QWidget;
    second->setMinimumHeight(40);
    // Passing true hides both buttons, and the bar takes the new content's height, 40 instead of
    // 24.
    c->setTitleBarContent(second, true);
    EXPECT_TRUE(group->isHidden());
    EXPECT_TRUE(close->isHidden());
    EXPECT_EQ(c->titleBar()->height(), 40);
    // Taking the content away does not bring an earlier height back; the bar stays at 40.
    c->setTitleBarContent(nullptr, false);
    EXPECT_EQ(c->titleBar()->height(), 40);
}

// The ring is kept as its edge strips: after a resize they lie along the
// new edges, and the old edges show the plain background.
TEST_F(QuotePanelFixture, CardEdgeRingFollowsResize)
{
    Journal journal;
    std::unique_ptr<ZRCardFrame> c(card(&journal, false, 1));
    c->resize(200, 120);
    c->show();
    QImage image = zrtest::grab(*c);
    // Reference colour from inside the card. It is compared with the edges first, then with the
    // places where the old edges were.
    const QRgb inside = image.pixel(100, 80);
    EXPECT_NE(image.pixel(199, 80), inside) << "the right edge is stroked";
    EXPECT_NE(image.pixel(100, 119), inside) << "the bottom edge is stroked";

    // Growing the card moves the old edges inside. Pixels count from 0, so the right edge goes
    // from x 199 to 299 and the bottom edge from y 119 to 179.
    c->resize(300, 180);
    image = zrtest::grab(*c);
    EXPECT_EQ(image.pixel(199, 80), inside) << "the old right edge is inside now";
    EXPECT_EQ(image.pixel(100, 119), inside) << "the old bottom edge is inside now";
    EXPECT_NE(image.pixel(299, 80), inside);
    EXPECT_NE(image.pixel(100, 179), inside);
    EXPECT_NE(image.pixel(0, 80), inside);
    EXPECT_NE(image.pixel(150, 0), inside);
}

TEST_F(QuotePanelFixture, CardFactoryPlaceholdersAndEmbeddedCards)
{
    Journal journal;
    ZRComponentRegistry &registry = ZRComponentRegistry::instance();
    ASSERT_TRUE(registry.registerComponent({"test.chart", "Chart", "test"},
                                           std::make_unique<RecordingFactory>(&journal, true)));
    ASSERT_TRUE(registry.registerComponent({"test.nameless", "", "test"},
                                           std::make_unique<RecordingFactory>(&journal, false)));

    // A registered component gives its own name, even an empty one. Only an unregistered id is
    // used as the title itself.
    EXPECT_EQ(zrComponentCardTitle(QStringLiteral("test.chart")), QLatin1String("Chart"));
    EXPECT_EQ(zrComponentCardTitle(QStringLiteral("test.nameless")), QString());
    EXPECT_EQ(zrComponentCardTitle(QStringLiteral("test.missing")), QLatin1String("test.missing"));
    // An unknown id still yields a module, so a card can be built for a component that is not
    // registered.
    EXPECT_NE(zrCreateComponentModule(QStringLiteral("test.missing")), nullptr);

    std::unique_ptr<ZRCardFrame> chart(zrCreateCardFrame(QStringLiteral("test.chart"), 1));
    EXPECT_EQ(chart->groupId(), 1);
    EXPECT_NE(chart->codeEditor(), nullptr);
    EXPECT_EQ(chart->codeEditor()->lineEdit()->placeholderText(), QLatin1String("Chart"));
    EXPECT_NE(buttonWithText(chart.get(), QStringLiteral("[1]")), nullptr);

    std::unique_ptr<ZRCardFrame> missing(zrCreateCardFrame(QStringLiteral("quote.gone"), 2));
    ASSERT_NE(missing->codeEditor(), nullptr);
    EXPECT_EQ(missing->codeEditor()->lineEdit()->placeholderText(), QLatin1String("quote.gone"));
    // The placeholder's body names the absent component by its id in corner brackets.
    auto *body = missing->body()->findChild<ZRLabel *>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text(), QStringLiteral("「quote.gone」"));
    // A code typed into a placeholder card is kept and saved, so the entry survives although the
    // component is not registered.
    missing->codeEditor()->setText(QStringLiteral("00700"));
    QTest::keyClick(missing->codeEditor()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(missing->saveState(), (QJsonObject{{"code", "00700"}}));

    // Runs once for a registered id and once for an unregistered one, since both must lose title
    // bar, ring, margins and background when embedded.
    for (const char *id : {"test.chart", "quote.gone"}) {
        SCOPED_TRACE(id);
        std::unique_ptr<ZRCardFrame> embedded(zrCreateEmbeddedCard(QLatin1String(id)));
        embedded->resize(200, 100);
        embedded->show();
        EXPECT_EQ(embedded->groupId(), 0);
        EXPECT_EQ(embedded->codeEditor(), nullptr) << "even when the module asks for one";
        EXPECT_TRUE(embedded->titleBar()->isHidden());
        EXPECT_TRUE(embedded->findChild<QWidget *>(QStringLiteral("zrCardEdgeRing"))->isHidden());
        EXPECT_EQ(embedded->layout()->contentsMargins(), QMargins());
        EXPECT_EQ(qAlpha(zrtest::grab(*embedded).pixel(2, 2)), 0);
    }

    // The registry is shared by the whole process, while its factories point at this test's local
    // journal. They have to go before the journal does.
    registry.unregisterCategory(QStringLiteral("test"));
}

} // namespace

namespace {

TEST_F(QuotePanelFixture, EdgeRingIsBrighterAtTheTopLeftThanAtTheBottomRight)
{
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it first means that any alpha read below comes
    // from the ring.
    image.fill(Qt::transparent);
    {
        // The painter is confined to this block so that it has finished before the pixels are
        // read.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        zrPaintEdgeRing(&p, QRectF(0, 0, 120, 80), 4, Qt::black, QColor(), 1, QSizeF());
    }
    // Only the ring is stroked: the inside stays empty.
    EXPECT_EQ(qAlpha(image.pixel(60, 40)), 0);
    // Adds one sample from the top edge and one from the left, both 10 pixels from the corner. The
    // pair below lies 9 pixels from the opposite corner, on the bottom and right edges.
    const int topLeft = qAlpha(image.pixel(10, 0)) + qAlpha(image.pixel(0, 10));
    const int bottomRight = qAlpha(image.pixel(110, 79)) + qAlpha(image.pixel(119, 70));
    EXPECT_GT(topLeft, 0);
    EXPECT_GT(bottomRight, 0);
    EXPECT_GT(topLeft, bottomRight);
}

} // namespace

TEST_F(QuotePanelFixture, CardEdgeRingIsDrawnAfreshForANewSize)
{
    // The ring is kept between repaints: a card resized from another size
    // shows the same pixels as a card made at the new size.
    const auto makeCard = [] {
        // With no module and no title bar, the two cards can differ only through their earlier
        // sizes.
        auto card = std::make_unique<ZRCardFrame>(nullptr, QStringLiteral("ring.card"), QStringLiteral("Ring"), 0);
        card->setTitleBarVisible(false);
        return card;
    };
    const auto resized = makeCard();
    // The grab that follows paints the ring at 300 x 200. Without it the card would be painted for
    // the first time at its final size, and nothing kept from the old size could show up.
    resized->resize(300, 200);
    (void)resized->grab();
    resized->resize(420, 260);
    const auto fresh = makeCard();
    fresh->resize(420, 260);
    const QImage a = resized->grab().toImage();
    const QImage b = fresh->grab().toImage();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, b);
    // The ring shows along the edges, not only at the old size's.
    EXPECT_NE(a.pixel(a.width() - 1, a.height() / 2), a.pixel(a.width() / 2, a.height() / 2));
}
