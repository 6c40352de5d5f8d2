/*
 * Runs one pass through the life of the quote page inside a stacked widget: placeholder, real page
 * once the plug-in is loaded, security opened by message, login, logout. The steps share one page
 * object and one stack, so each check relies on the state the previous step left.
 */
#include "Keystone/ZRKeystoneQuotePage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Card/ZRCardFrame.h"

#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

TEST(KeystoneQuotePage, ShowsTheQuotePageAndAFreshOneAfterALogout)
{
    IZRMessageDispatch::init();
    ASSERT_TRUE(CZRPluginCenter::init());
    {
        // Without the plug-in the placeholder stays.
        QStackedWidget pages;
        auto *placeholder = new QLabel(QStringLiteral("行情"));
        pages.addWidget(new QLabel);
        pages.addWidget(placeholder);
        ZRKeystoneQuotePage page(&pages, 1);
        EXPECT_EQ(pages.widget(1), placeholder);
        EXPECT_EQ(page.page(), nullptr);
    }
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_BIN_DIR "/libZRQuote.so"));
    QStackedWidget pages;
    // Three entries with the middle one current let the later count and index checks show that
    // swapping a page moves neither its neighbours nor the selection.
    pages.addWidget(new QLabel);
    pages.addWidget(new QLabel(QStringLiteral("行情")));
    pages.addWidget(new QLabel);
    pages.setCurrentIndex(1);
    auto *quotePage = new ZRKeystoneQuotePage(&pages, 1);
    QWidget *first = quotePage->page();
    ASSERT_TRUE(first);
    EXPECT_EQ(pages.widget(1), first);
    // Compared by class name, as the widget's type comes from the plug-in library and no header
    // here declares it.
    EXPECT_STREQ(first->metaObject()->className(), "ZRQuoteMainWidget");
    EXPECT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.currentIndex(), 1);

    // A security opened elsewhere goes to the page's link group 1.
    const auto sendOpen = [](const char *code) {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(code);
        IZRMessageDispatch::sendSync(kZRMsg_OpenStockDetail, body);
    };
    // The padded code must arrive trimmed, and the empty one sent next must leave usAAPL in place.
    sendOpen(" usAAPL ");
    sendOpen("");
    QStringList codes;
    for (const ZRCardFrame *card : first->findChildren<ZRCardFrame *>())
        if (card->groupId() == 1)
            codes << card->type() + QLatin1Char('=') + card->currentCode();
    // Sorting makes the comparison independent of the order in which the cards are found.
    codes.sort();
    EXPECT_EQ(codes, QStringList({QStringLiteral("quote.chart=usAAPL"), QStringLiteral("quote.detail=usAAPL"),
                                  QStringLiteral("quote.watchlist=")}));

    // A login asks again: the same page stays.
    IZRMessageDispatch::sendSync(kZRMsg_LoginSuccess, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(quotePage->page(), first);

    // The modules' logout, then message 2: the next user's page.
    CZRPluginCenter::notifyLogout();
    // Sent synchronously, so the replacement page can be read straight afterwards without waiting.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    QWidget *second = quotePage->page();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(pages.widget(1), second);
    EXPECT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.currentIndex(), 1);

    CZRPluginCenter::unregisterAllModules(false);
    CZRPluginCenter::unInit();
}
