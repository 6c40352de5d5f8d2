/*
 * Runs the quote detail card through a list of codes, one state per code, and adds a popup state
 * when the user's profile and the first code allow it. createWindow parses the codes and builds
 * the card, and states reads both, so it has to come second. A code is pushed in with applyCode
 * and judged by detailDemoSettled, which looks at the data in the sub-cards; the popup state also
 * clicks the upgrade link and brings its own capture, which adds the popup to the picture.
 */
#include "Keystone/Demo/ZRQuoteDetailDemo.h"

#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The detail column of the quote page is 390 px; the card's edge ring adds one on each side.
constexpr int kDetailDemoCardWidth = 392;
constexpr int kDetailDemoHeight = 960;
constexpr int kDetailDemoMargin = 16;

// Every sub-card of the column shows the code's data, or hid itself for it.
bool detailDemoSettled(const ZRCardFrame *card)
{
    if (!card || !card->findChild<QWidget *>(QStringLiteral("quoteDetailPanel")))
        return false;
    const auto *brief = card->findChild<ZRQuoteBriefWidget *>();
    const auto *book = card->findChild<ZROrderbookWidget *>();
    const auto *queue = card->findChild<ZRBrokerQueueWidget *>();
    const auto *ticks = card->findChild<ZRQuoteTickWidget *>();
    // The brief must have a price; the other three pass when their rule hides them or when they
    // hold data, so a code with no broker queue, say, does not wait for one.
    return brief && !brief->snapshot().priceText.isEmpty() && book && (!book->displayVisible() || book->hasData())
           && queue && (!queue->displayVisible() || queue->hasData()) && ticks
           && (!ticks->ruleVisible() || ticks->tickRowCount() > 0);
}

QPushButton *detailDemoUpgradeLink(const ZRCardFrame *card)
{
    if (!card)
        return nullptr;
    auto *bar = card->findChild<QWidget *>(QStringLiteral("quoteBulletinBar"));
    auto *link = bar && bar->isVisible() ? bar->findChild<QPushButton *>(QStringLiteral("quoteBulletinLink")) : nullptr;
    return link && link->isVisible() ? link : nullptr;
}

// The window with the popups of its own that are open drawn where they
// stand, on a canvas that takes in a popup wider than the column.
QImage detailDemoWithPopups(QWidget *window)
{
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    QRect canvas(origin, window->size());
    QList<QWidget *> popups;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isWindow() && child->isVisible()) {
            popups.append(child);
            canvas |= QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
        }
    }
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(window->palette().color(QPalette::Window));
    QPainter painter(&image);
    // grab() leaves out children that are windows, so popups are drawn separately, each shifted by
    // the canvas corner. With the window at x 100 and 424 wide and a popup at x 60 and 500 wide,
    // the canvas runs from 60 to 559, the window is drawn at x 40 and the popup at x 0.
    painter.drawPixmap(origin - canvas.topLeft(), window->grab());
    for (QWidget *popup : std::as_const(popups))
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - canvas.topLeft(), popup->grab());
    return image;
}

} // namespace

QWidget *ZRQuoteDetailDemo::createWindow(const QStringList &arguments)
{
    // A value of just commas is not empty, so the default is not used and splitting leaves no
    // codes: hence the isEmpty check before applyCode below and value(0) in states.
    const QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    m_codes.clear();
    for (const QString &code : (codes.isEmpty() ? QStringLiteral("hk00700,usAAPL,sh600519") : codes)
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_codes.append(code.trimmed());

    auto *window = new QMainWindow;
    auto *central = new QWidget(window);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(kDetailDemoMargin, kDetailDemoMargin, kDetailDemoMargin, kDetailDemoMargin);
    m_card = zrCreateCardFrame(QStringLiteral("quote.detail"), 1, central);
    m_card->setFixedWidth(kDetailDemoCardWidth);
    m_card->setClosable(false);
    // As the quote page shows its cards: no link-group chip, only the code field.
    m_card->setGroupButtonVisible(false);
    layout->addWidget(m_card);
    window->setCentralWidget(central);
    // 392 + 2 * 16 = 424 wide, so the fixed-width card fits exactly between the margins.
    window->resize(kDetailDemoCardWidth + 2 * kDetailDemoMargin, kDetailDemoHeight);
    if (!m_codes.isEmpty())
        m_card->applyCode(m_codes.first());
    m_window = window;
    return window;
}

QList<ZRDemo::State> ZRQuoteDetailDemo::states()
{
    const QPointer<QWidget> window = m_window;
    const QPointer<ZRCardFrame> card = m_card;
    QList<State> list;
    for (const QString &code : std::as_const(m_codes)) {
        State state;
        state.name = code;
        state.enter = [card, code] {
            if (card)
                card->applyCode(code);
        };
        // The code is compared as well, since the data of the code before could still satisfy
        // detailDemoSettled.
        state.reached = [card, code] { return card && card->currentCode() == code && detailDemoSettled(card); };
        state.timeoutMs = 60000;
        list.append(state);
    }
    // The quote upgrade's QR popup, where the profile offers the upgrade in
    // Hong Kong (the platform's "--demo-bulletin=hk").
    const IZRUserDataService *users = IZRUserDataService::instance();
    // Empty when there are no codes, which then fails the prefix test below.
    const QString first = m_codes.value(0);
    if (!users || !users->hasUserInfo() || users->userInfo().hk.type != 1
        || !first.startsWith(QLatin1String("hk"), Qt::CaseInsensitive))
        return list;
    State popup;
    popup.name = QStringLiteral("upgrade-popup");
    popup.enter = [card, first] {
        if (!card)
            return;
        card->applyCode(first);
        if (QPushButton *link = detailDemoUpgradeLink(card))
            link->click();
    };
    popup.reached = [card] {
        // The search starts at the card's window, so a popup parented anywhere below it is found.
        const QWidget *qr = card ? card->window()->findChild<QWidget *>(QStringLiteral("zrDownloadQrPopup")) : nullptr;
        return detailDemoSettled(card) && qr && qr->isVisible();
    };
    popup.capture = [window] { return window ? detailDemoWithPopups(window) : QImage(); };
    list.append(popup);
    return list;
}
