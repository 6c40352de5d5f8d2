// Where the order confirmation opens: over the middle of the trader's
// window, inside the screen, the one decision on show.
#include "ZROrderSubmitFixture.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>

namespace zrtest {
namespace {

class OrderConfirmPlacement : public OrderSubmitFixture
{
};

TEST_F(OrderConfirmPlacement, OverTheWindowsMiddleWithThePreviewClosed)
{
    readyHk();
    // A window wider than the ticket, the ticket at its right edge, the whole
    // inside the screen.
    host->layout()->setContentsMargins(360, 0, 0, 0);
    const QRect screen = host->screen()->availableGeometry();
    host->setGeometry(screen.adjusted(20, 20, -20, -20));
    drainPosted();
    Q_EMIT view()->sideEntryFirstClicked();
    drainPosted();
    QPointer<QWidget> preview = host->findChild<QWidget *>(QStringLiteral("zrOrderPreviewPopup"));
    ASSERT_TRUE(preview && preview->isVisible());

    submit();
    ZROrderConfirmPopup *popup = confirmation();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(!preview || !preview->isVisible()) << "the fee preview has served";
    EXPECT_EQ(QApplication::activeModalWidget(), popup);
    const QPoint offset = popup->geometry().center() - host->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << "centred on the window, not on the ticket: " << offset.x() << ","
                                           << offset.y();
    EXPECT_TRUE(screen.contains(popup->geometry()));
    popup->close();
    drainPosted();
}

} // namespace
} // namespace zrtest
