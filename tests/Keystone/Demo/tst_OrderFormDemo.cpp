// The order form demo in a Chinese client: the form, its hints and its
// confirmation say what the ticket says, in the client's language.
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"

#include "common/ZRTestWait.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A word of Latin letters other than a currency code.
bool hasEnglishWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (found != QLatin1String("HKD"))
            return true;
    }
    return false;
}

class OrderFormDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IZRLang::init(ZR_BIN_DIR "/Languages"));
        ASSERT_TRUE(IZRLang::switchLanguage(kZRLangZhCn));
    }
    void TearDown() override { IZRLang::unInit(); }
};

} // namespace

TEST_F(OrderFormDemo, EveryTextComesFromTheLanguagePack)
{
    std::unique_ptr<ZRDemo> demo = zrCreateDemo(QStringLiteral("order-form"));
    ASSERT_NE(demo, nullptr);
    std::unique_ptr<QWidget> window(demo->createWindow({}));
    ASSERT_NE(window, nullptr);
    window->show();
    const QList<ZRDemo::State> states = demo->states();
    for (const ZRDemo::State &state : states) {
        const std::string name = state.name.toStdString();
        if (name != "form" && name.find("hint") == std::string::npos && name.rfind("confirmation", 0) != 0)
            continue;
        state.enter();
        if (state.reached)
            ASSERT_TRUE(waitUntil(state.reached, 5000)) << name;
        QStringList texts;
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (const ZROrderPanelView *form : top->findChildren<ZROrderPanelView *>()) {
                for (const QLabel *label : form->findChildren<QLabel *>())
                    if (label->isVisible())
                        texts << label->text();
                for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
                    if (edit->isVisible())
                        texts << edit->text() << edit->placeholderText();
            }
            for (const ZROrderConfirmView *view : top->findChildren<ZROrderConfirmView *>())
                texts << view->accountValue() << view->typeValue() << view->priceValue() << view->quantityValue()
                      << view->periodValue() << view->sessionValue() << view->totalValue();
        }
        ASSERT_FALSE(texts.isEmpty()) << name;
        for (const QString &text : texts)
            EXPECT_FALSE(hasEnglishWord(text)) << name << ": " << text.toStdString();
    }
}
