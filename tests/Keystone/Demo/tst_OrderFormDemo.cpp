// The order form demo in a Chinese client: the form, its hints and its
// confirmation say what the ticket says, in the client's language, and the
// confirmation and the cancel question name the security as the client's
// language does.
#include "Keystone/Demo/ZRDemo.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"

#include "ZRDemoTestPack.h"
#include "ZRDemoTestWalk.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A word of Latin letters other than a currency code.
bool hasEnglishWord(const QString &text)
{
    // Two letters or more make a word, so a single letter passes. The expression is static and is
    // built once, as it runs on each text of each state.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        // Compares the whole run of letters: "HKD 100" passes, "HKD Buy" fails on "Buy", and
        // "HKDX" is not excused by its beginning.
        if (found != QLatin1String("HKD"))
            return true;
    }
    return false;
}

class OrderFormDemo : public zrtest::DemoPackTest
{
protected:
    void SetUp() override
    {
        useBuildPack(kZRLangZhCn);
        // The three names differ, so a test can see which language was picked. This Chinese
        // (zh-CN) client must show the first.
        search.setResult({ZRFakeSecuritySearchService::named(QStringLiteral("hk"), QStringLiteral("00700"),
                                                             QStringLiteral("腾讯控股"), QStringLiteral("騰訊控股"),
                                                             QStringLiteral("Tencent"))});
    }

    void TearDown() override
    {
        // The names learned belong to this test's session, not the next test's.
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        DemoPackTest::TearDown();
    }

    // The texts the visible form and confirmations show.
    static QStringList shownTexts()
    {
        QStringList texts;
        // Goes through all top-level widgets because a confirmation may stand in a window of its
        // own, apart from the form. Hidden windows are skipped, so texts left from an earlier
        // state do not count.
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (const ZROrderPanelView *form : top->findChildren<ZROrderPanelView *>()) {
                for (const QLabel *label : form->findChildren<QLabel *>())
                    if (label->isVisible())
                        texts << label->text();
                // The placeholder is read as well as the text: an empty field shows it to the
                // user.
                for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
                    if (edit->isVisible())
                        texts << edit->text() << edit->placeholderText();
                for (const ZRTooltipBubble *hint : form->findChildren<ZRTooltipBubble *>())
                    if (hint->isVisible())
                        texts << hint->text();
            }
            // An empty value does no harm, since it holds no English word. The security's text is
            // not gathered here; the confirmation branch of the test compares it in full.
            for (const ZROrderConfirmView *view : top->findChildren<ZROrderConfirmView *>())
                texts << view->accountValue() << view->typeValue() << view->priceValue() << view->quantityValue()
                      << view->periodValue() << view->sessionValue() << view->totalValue();
        }
        return texts;
    }

    // Returns the first visible confirmation, or null if there is none, so callers must check
    // before use. Each window is asked for one view only.
    static const ZROrderConfirmView *shownConfirmation()
    {
        for (const QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (const auto *view = top->findChild<ZROrderConfirmView *>(); view && view->isVisible())
                    return view;
        return nullptr;
    }

    // The question popup is itself a top-level widget, so the widget is cast rather than searched
    // for among its children.
    static const CZRQuestionPopup *shownQuestion()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *question = qobject_cast<CZRQuestionPopup *>(top); question && question->isVisible())
                return question;
        return nullptr;
    }

    // The form is not given this object; the name lookups reach it while it exists.
    ZRFakeSecuritySearchService search;
};

} // namespace

TEST_F(OrderFormDemo, EveryTextComesFromTheLanguagePack)
{
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("order-form"));
    ASSERT_TRUE(opened);
    ZRDemo *demo = opened.demo.get();
    // The form asks the directory for the name as it is filled.
    ASSERT_TRUE(waitUntil([] { return ZRSecurityNames::instance()->nameOf("HK", "00700", {}) == QStringLiteral("腾讯控股"); },
                          5000));

    // The expected texts come from the same pack as the form's, so the test does not depend on
    // their wording.
    const QString limitOrder = IZRLang::tr(zrOrderTypeTextId(zrDefaultOrderType(QStringLiteral("hk"))));
    const QString validity = IZRLang::tr(60123);
    const QString session = zrTradeSessionText(0);
    // Guards the comparisons below: if the pack lacked a text, both sides could be empty and
    // agree, and an English one would say nothing about the language.
    for (const QString &text : {limitOrder, validity, session})
        ASSERT_FALSE(text.isEmpty() || hasEnglishWord(text)) << text.toStdString();

    // The states this test can read. Others the demo offers are passed over, so a new state there
    // does not break the test.
    const QSet<QString> wanted = {QStringLiteral("form"),          QStringLiteral("price-hint"),
                                  QStringLiteral("quantity-hint"), QStringLiteral("financing-hint"),
                                  QStringLiteral("submit-hint"),   QStringLiteral("confirmation"),
                                  QStringLiteral("confirmation-session"), QStringLiteral("cancel-question"),
                                  QStringLiteral("modify-question")};
    QSet<QString> seen;
    for (const ZRDemo::State &state : demo->states()) {
        if (!wanted.contains(state.name))
            continue;
        const std::string name = state.name.toStdString();
        seen.insert(state.name);
        ASSERT_TRUE(state.enter) << name;
        state.enter();
        // The check is optional; a state without one is read straight after its entry.
        if (state.reached)
            ASSERT_TRUE(waitUntil(state.reached, 5000)) << name;

        const QStringList texts = shownTexts();
        ASSERT_FALSE(texts.isEmpty()) << name;
        for (const QString &text : texts)
            EXPECT_FALSE(hasEnglishWord(text)) << name << ": " << text.toStdString();

        // Matches both "confirmation" and "confirmation-session". They differ in the session row,
        // which is empty in the first and filled in the second.
        if (state.name.startsWith(QLatin1String("confirmation"))) {
            const ZROrderConfirmView *view = shownConfirmation();
            ASSERT_NE(view, nullptr) << name;
            EXPECT_EQ(view->securityText(), QStringLiteral("00700 腾讯控股")) << name;
            EXPECT_EQ(view->typeValue(), limitOrder) << name;
            EXPECT_EQ(view->periodValue(), validity) << name;
            EXPECT_EQ(view->sessionValue(), state.name == QLatin1String("confirmation-session") ? session : QString())
                << name;
            EXPECT_EQ(view->accountValue(), IZRLang::tr(60057) + QStringLiteral(" (8821)")) << name;
        } else if (state.name == QLatin1String("form")) {
            EXPECT_TRUE(texts.contains(limitOrder)) << "the order type";
            EXPECT_TRUE(texts.contains(validity)) << "the validity";
        } else if (state.name.endsWith(QLatin1String("-hint"))) {
            // Each hint must appear word for word. The price hint has a placeholder, filled here
            // with 2.10.
            const QHash<QString, QString> hints = {
                {QStringLiteral("price-hint"), IZRLang::tr(60210).arg(QStringLiteral("2.10"))},
                {QStringLiteral("quantity-hint"), IZRLang::tr(60223)},
                {QStringLiteral("financing-hint"), IZRLang::tr(60224)},
                {QStringLiteral("submit-hint"), IZRLang::tr(60225)},
            };
            const QString hint = hints.value(state.name);
            // A state ending in "-hint" that the table lacks gives an empty text and stops here,
            // instead of being searched for as an empty string.
            ASSERT_FALSE(hint.isEmpty()) << name;
            EXPECT_TRUE(texts.contains(hint)) << name << ": " << texts.join(QLatin1Char('|')).toStdString();
        } else if (state.name.endsWith(QLatin1String("question"))) {
            const CZRQuestionPopup *question = shownQuestion();
            ASSERT_NE(question, nullptr) << name;
            const QString message = question->messageLabel()->text();
            EXPECT_FALSE(hasEnglishWord(message)) << name << ": " << message.toStdString();
            // The cancel question has to name the security. The modify question is compared whole,
            // for a change from 423.200 x 100 to 425.000 x 200.
            if (state.name == QLatin1String("cancel-question")) {
                EXPECT_TRUE(message.contains(QStringLiteral("腾讯控股"))) << message.toStdString();
            } else {
                ZROrder order;
                order.price = "423.200";
                order.quantity = "100";
                // The label breaks its lines with line separators.
                EXPECT_EQ(QString(message).replace(QChar(0x2028), QLatin1Char('\n')),
                          zrModifyConfirmMessage(order, "425.000", "200"));
            }
        }
    }
    // The loop skips what it does not find, so a state renamed or dropped in the demo would go
    // unread without this check.
    EXPECT_EQ(seen, wanted) << "every state the test reads is offered";
}

TEST_F(OrderFormDemo, ALookupInFlightAtLogoutIsAskedAgainAfterTheNextLogin)
{
    const QString kSearch = QStringLiteral("search");
    // Held before the demo opens, so that its lookup is still unanswered when the logout comes.
    search.requests().hold();
    zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("order-form"));
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitUntil([&] { return !search.requests().pendingIds().isEmpty(); }, 5000));
    // The count before the logout; the last check compares against it.
    const qsizetype asked = search.callsOf(kSearch).size();
    // Lets go of the first demo before the logout, so that it cannot ask again in the new session.
    opened = {};
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    search.requests().releaseAll();
    // Gives the late answer time to arrive; checking at once could pass merely because it was
    // still on its way.
    quietFor(50);
    // nameOf() returns its third argument when the directory has no name, so "gateway" proves that
    // the old answer was not learned.
    EXPECT_EQ(ZRSecurityNames::instance()->nameOf("HK", "00700", QStringLiteral("gateway")), QStringLiteral("gateway"))
        << "an answer from before the logout teaches nothing";

    // The next session's form asks for the name anew.
    search.requests().answerAtOnce();
    search.requests().releaseAll();
    opened = zrtest::openDemo(QStringLiteral("order-form"));
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitUntil([] { return ZRSecurityNames::instance()->nameOf("HK", "00700", {}) == QStringLiteral("腾讯控股"); },
                          5000));
    // The name alone could have come from the old answer; a higher count shows that the lookup was
    // really made again.
    EXPECT_GT(search.callsOf(kSearch).size(), asked);
}
