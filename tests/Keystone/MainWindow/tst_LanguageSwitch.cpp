// The language switched at run time, as the language updater switches it,
// over the window's three pages (the quote page is the quote plug-in's, as
// the host places it): every label of every page that shows a text of the
// language table shows it in the new language, whether its widget follows
// the switch's message or Qt's language-change event.
#include "Keystone/ZRKeystoneQuotePage.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTradePage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRTestWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QLabel>
#include <QMultiHash>
#include <QPointer>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// A language table as the client reads it: "id=text" lines.
QHash<unsigned, QString> languageTable(const char *language)
{
    QHash<unsigned, QString> table;
    QFile file(QStringLiteral(ZR_BIN_DIR "/Languages/%1/lang.ini").arg(QLatin1String(language)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        bool number = false;
        const unsigned id = line.left(equals).toUInt(&number);
        if (equals > 0 && number)
            table.insert(id, line.mid(equals + 1));
    }
    return table;
}

// A label showing a text of the table, and the texts it must show in the other language.
struct TableLabel
{
    QPointer<QWidget> widget;
    const char *property = nullptr;
    QString before;
    QStringList after;
};

constexpr const char *kTextProperties[] = {"text", "title", "placeholderText"};

// The visible labels of `root` whose text is one of the first table's and
// reads otherwise in the second.
QList<TableLabel> tableLabels(QWidget *root, const QHash<unsigned, QString> &from, const QHash<unsigned, QString> &to)
{
    QMultiHash<QString, unsigned> idsOf;
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        idsOf.insert(it.value(), it.key());
    QList<TableLabel> labels;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        for (const char *property : kTextProperties) {
            if (widget->metaObject()->indexOfProperty(property) < 0)
                continue;
            const QString text = widget->property(property).toString();
            QStringList other;
            for (unsigned id : idsOf.values(text)) {
                if (to.value(id) != text && !to.value(id).isEmpty())
                    other.append(to.value(id));
            }
            if (!text.isEmpty() && !other.isEmpty())
                labels.append({widget, property, text, other});
        }
    }
    return labels;
}

class LanguageSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRMessageDispatch::init();
        ASSERT_TRUE(CZRPluginCenter::init());
        ASSERT_TRUE(IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages"));
        IZRLang::switchLanguage(kZRLangZhCn);
        ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_BIN_DIR "/libZRQuote.so"));
        user.info().uin = 1001;
        user.info().hlId = 1001;
        user.info().clientStatus = 31;
        // The detail column's security (the page's first): its brief card fills.
        ZRMarketStatus trading;
        trading.desc = QStringLiteral("Trading");
        quotes.setSecuStatusAnswer(trading);
        quotes.setSecuRealTimeAnswer(20261217, 103015);
        const QByteArray json = R"({"name":"Tencent","first":1,"second":101,"third":10101,"power":3,
            "price":38500,"chgVal":-500,"chgPct":-128,"high":39000,"low":38000,"open":38200,"pClose":39000,
            "vol":12345678,"turnover":475000000000,"mktCap":357000000000000,"totalShares":9270000000,
            "qtDate":20261217,"qtTime":103015123,"exchange":"HKEX"})";
        ZRGroupQuote group;
        group.quote = ZRQuoteTick::fromJson(QStringLiteral("hk00700"), QJsonDocument::fromJson(json).object());
        group.label.permission = 1;
        group.label.exchange = QStringLiteral("SEHK");
        quotes.setQuote(QStringLiteral("hk00700"), group.quote);
        quotes.setGroupQuoteAnswer(group);
    }
    void TearDown() override
    {
        IZRLang::switchLanguage(kZRLangZhCn);
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
        IZRMessageDispatch::unInit();
    }

    // Switches from zhCn to `language` with every page shown in turn and
    // reads each page's labels; back to zhCn before the next page.
    void expectEveryPageFollows(ZRMainWindow &window, EnZRLanguage language, const char *name)
    {
        const QHash<unsigned, QString> zhCn = languageTable("zhCn");
        const QHash<unsigned, QString> other = languageTable(name);
        for (int page = 0; page < window.pages()->count(); ++page) {
            SCOPED_TRACE(page);
            IZRLang::switchLanguage(kZRLangZhCn);
            window.navList()->setCurrentIndex(page);
            QCoreApplication::sendPostedEvents();
            const QList<TableLabel> labels = tableLabels(window.pages()->widget(page), zhCn, other);
            EXPECT_FALSE(labels.isEmpty()) << "the page shows texts of the table";
            IZRLang::switchLanguage(language);
            QCoreApplication::sendPostedEvents();
            for (const TableLabel &label : labels) {
                ASSERT_TRUE(label.widget) << label.before.toStdString();
                const QString now = label.widget->property(label.property).toString();
                EXPECT_TRUE(label.after.contains(now))
                    << label.widget->metaObject()->className() << " " << label.widget->objectName().toStdString()
                    << " shows \"" << now.toStdString() << "\", was \"" << label.before.toStdString() << "\"";
            }
        }
    }

    ZRFakeUserDataService user;
    ZRFakeTradeDataService trade;
    ZRFakeQuoteDataService quotes;
};

} // namespace

TEST_F(LanguageSwitch, EveryPageShowsTheNewLanguage)
{
    ZRMainWindow window;
    new ZRKeystoneQuotePage(window.pages(), ZRMainWindow::kQuotePageIndex);
    window.resize(1600, 900);
    window.show();
    expectEveryPageFollows(window, kZRLangEn, "en");
    expectEveryPageFollows(window, kZRLangZhTc, "zhTc");
}

// The two account screens that wait for Qt's language-change event: the
// overview's retry button after a failed load, and the entry that offers an
// account to a user without one.
TEST_F(LanguageSwitch, AccountScreensThatWaitForQtsEventFollow)
{
    trade.requests().setFailing(QStringLiteral("fetchAssetSummary"));
    trade.requests().setFailing(QStringLiteral("fetchAssetsDetail"));
    ZRMainWindow window;
    window.resize(1600, 900);
    window.show();
    window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    ZRAccountOverviewWidget *overview = window.tradePage()->overview();
    ASSERT_TRUE(waitUntil([&] { return overview->isFailureView(); }));
    QAbstractButton *retry = overview->findChild<ZREmptyState *>()->actionButton();
    ASSERT_EQ(retry->text(), IZRLang::tr(40005));
    IZRLang::switchLanguage(kZRLangEn);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(retry->text(), IZRLang::tr(40005));
    EXPECT_EQ(retry->text(), languageTable("en").value(40005));

    IZRLang::switchLanguage(kZRLangZhCn);
    user.info().clientStatus = 0; // no account opened
    ZRMainWindow unopened;
    unopened.resize(1600, 900);
    unopened.show();
    unopened.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    auto *entry = unopened.tradePage()->findChild<ZROpenAccountEntry *>();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(waitUntil([&] { return entry->isVisible(); }));
    const auto *label = entry->findChild<QLabel *>();
    ASSERT_TRUE(label);
    ASSERT_EQ(label->text(), languageTable("zhCn").value(10021));
    IZRLang::switchLanguage(kZRLangZhTc);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(label->text(), languageTable("zhTc").value(10021));
}
