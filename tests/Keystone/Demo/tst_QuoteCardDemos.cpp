// The quote demos' cards as the quote page shows its own: no card's title bar
// holds the link group's bare number.
#include "Keystone/Demo/ZRDemoRunner.h"
#include "ZRStdUI/Card/ZRCardFrame.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

// Each demo is started in turn through the runner, as from a command line. A fatal assertion ends
// the whole test, so a failure in watchlist leaves quote-detail unchecked.
TEST(QuoteCardDemos, NoCardShowsItsLinkGroupsNumber)
{
    for (const char *demo : {"watchlist", "quote-detail"}) {
        SCOPED_TRACE(demo);
        QString error;
        std::unique_ptr<ZRDemoRunner> runner =
            ZRDemoRunner::fromArguments({"Velmora", QStringLiteral("--demo=%1").arg(QLatin1String(demo))}, &error);
        ASSERT_NE(runner, nullptr) << error.toStdString();
        runner->start();
        ASSERT_NE(runner->window(), nullptr);
        QCoreApplication::processEvents();
        const QList<ZRCardFrame *> cards = runner->window()->findChildren<ZRCardFrame *>();
        // With no cards the loops below would check nothing and the test would pass.
        ASSERT_FALSE(cards.isEmpty());
        for (const ZRCardFrame *card : cards) {
            for (const QAbstractButton *button : card->titleBar()->findChildren<QAbstractButton *>()) {
                // isVisibleTo() leaves out buttons that would stay hidden even with the window
                // shown. A visible button reading "[1]" fails, a hidden one is skipped.
                if (button->isVisibleTo(runner->window()))
                    EXPECT_FALSE(button->text().startsWith(QLatin1Char('['))) << button->text().toStdString();
            }
        }
    }
}
