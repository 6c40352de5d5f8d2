/*
 * Shows the ladder of one code and decides for itself whether it is visible and how tall it is.
 * subscribe() hands the code to the provider, which answers through setData(); that call checks
 * the display rule again, compares volumes with the previous update and starts the flash. Painting
 * reads the stored levels, shares and flags, so a state change ends in update(). The code itself
 * is kept by the provider, while the market is kept here and must be set before the rule is
 * evaluated.
 */
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"
#include "ZRUIKit/OrderBook/ZRorderbookDataProvider.h"
#include "ZRUIKit/Quote/ZRQuotePermission.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

constexpr unsigned int kTextOrderbookBid = 31092;
constexpr unsigned int kTextOrderbookAsk = 31093;
constexpr int kOrderbookRowHeight = 32;
constexpr int kOrderbookHeaderHeight = 40;
// The header ends at 40 and the share bar takes 4 pixels, which leaves a gap of 8 above the first
// row.
constexpr int kOrderbookRowsTop = 52;
constexpr int kOrderbookPreferredWidth = 390;
constexpr int kOrderbookFlashIntervalMs = 50;
constexpr int kOrderbookFlashWidth = 80;
// Out of 255, so a row's tint is about a tenth opaque.
constexpr int kOrderbookRowAlpha = 25;

QFont orderbookFont(const QFont &base, int pixelSize, int weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// A share of the book for drawing: 0 to 1, 0 for a value that is not a number.
double orderbookShare(double ratio)
{
    return std::isfinite(ratio) ? qBound(0.0, ratio, 1.0) : 0.0;
}

QColor orderbookBlockColour(EnZRTrend trend, int alpha = 255)
{
    QColor colour = zrColorOf(QLatin1String(ZRTrendColor::blockTokenOf(trend)));
    if (alpha < 255)
        colour.setAlpha(alpha);
    return colour;
}

} // namespace

// The widget starts hidden and stays so until the display rule allows it. Listeners are registered
// before the provider exists, which is why currentCode() has to cope with a null provider.
ZROrderbookWidget::ZROrderbookWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hide();
    const auto repaint = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); };
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, repaint, this);
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, repaint, this);
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
        service->registerQuoteListener(this, [self = QPointer<ZROrderbookWidget>(this)](const QString &code,
                                                                                         const ZRQuoteTick &) {
            // Ticks of other codes are dropped here. One for the followed code may bring a new
            // session or class, and both enter the rule.
            if (self && code == self->currentCode())
                self->refreshDisplayRule();
        });
    }
    IZRMessageDispatch::bind(
        kZRMsg_UserDetailRefreshed, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshDisplayRule(); }, this);
    m_provider = new ZRorderbookDataProvider(this, this);
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged, repaint, this);
}

ZROrderbookWidget::~ZROrderbookWidget()
{
    // The bound callbacks capture this directly, so they must be gone before the members are
    // destroyed. The same pointer is the key under which the quote listener was registered.
    IZRMessageDispatch::unBind(this);
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance())
        service->unregisterListeners(this);
}

void ZROrderbookWidget::subscribe(const QString &code)
{
    // An empty code names nothing to follow: the ladder stays with its code.
    if (code.isEmpty())
        return;
    // Set before refreshDisplayRule() below, which picks the permission and the session by this
    // market.
    m_market = marketPrefixOfCode(code);
    // This also happens when the same code is subscribed again: its levels stay, but the
    // percentages vanish until the next setData().
    m_hasData = false;
    // The comparison must precede the provider's subscribe(), because currentCode() reads the code
    // from the provider.
    if (code != currentCode()) {
        // Nothing of the previous code may stand under this one, nor be the
        // base its first data flash against.
        m_bids.clear();
        m_asks.clear();
        // With no previous volumes computeVolumeChange() reports no change, so the first data of
        // the new code does not flash.
        m_prevBidVolumes.clear();
        m_prevAskVolumes.clear();
        m_bidChanged.clear();
        m_askChanged.clear();
        // Even shares split the bar in the middle until real ones arrive.
        m_bidRatio = 0.5;
        m_askRatio = 0.5;
        if (m_flashTimer)
            m_flashTimer->stop();
        m_flashFrame = 0;
    }
    m_provider->subscribe(code);
    refreshDisplayRule();
    // The answer may come after the widget is destroyed, hence the guarded pointer. The rule is
    // evaluated whether or not the request succeeded.
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
        // The class and the US session are known once the quote is cached.
        service->requestQuote(
            {code},
            [self = QPointer<ZROrderbookWidget>(this)](bool, const QList<ZRQuoteTick> &) {
                if (self)
                    self->refreshDisplayRule();
            },
            false);
    }
    // refreshDisplayRule() returns without repainting when the rule's result is unchanged, so the
    // cleared levels need their own repaint.
    update();
}

void ZROrderbookWidget::unsubscribe()
{
    m_provider->unsubscribe();
}

void ZROrderbookWidget::setData(const QList<ZRorderbookLevel> &bids, const QList<ZRorderbookLevel> &asks,
                                double bidRatio, double askRatio, ZRMarketPrefix market)
{
    m_dataMarket = market;
    refreshDisplayRule();
    // Both sides are compared into variables of their own: joined by || in one expression, a
    // change among the bids would skip the asks and leave their flags stale. The comparison must
    // also run before the previous volumes are replaced below.
    const bool anyBid = computeVolumeChange(m_prevBidVolumes, bids, m_bidChanged);
    const bool anyAsk = computeVolumeChange(m_prevAskVolumes, asks, m_askChanged);
    m_prevBidVolumes.clear();
    m_prevAskVolumes.clear();
    for (const ZRorderbookLevel &level : bids)
        m_prevBidVolumes.append(level.volume);
    for (const ZRorderbookLevel &level : asks)
        m_prevAskVolumes.append(level.volume);
    m_bids = bids;
    m_asks = asks;
    m_bidRatio = bidRatio;
    m_askRatio = askRatio;
    // One side with levels is enough. An update with both sides empty hides the percentages again.
    m_hasData = !bids.isEmpty() || !asks.isEmpty();
    // An update without changes lets a running timer finish, but the flags were already replaced
    // above, so earlier highlights end at once.
    if (anyBid || anyAsk)
        startFlash();
    update();
}

QString ZROrderbookWidget::currentCode() const
{
    return m_provider ? m_provider->currentCode() : QString();
}

// The vertical policy is fixed, so this height is the one a layout gives; a hidden ladder asks for
// none.
QSize ZROrderbookWidget::sizeHint() const
{
    return QSize(kOrderbookPreferredWidth, m_displayVisible ? minimumPanelHeight() : 0);
}

int ZROrderbookWidget::minimumPanelHeight() const
{
    // 68 is the 52 pixels above the rows plus 16 below them: ten levels need 388 pixels, one level
    // 100.
    return qMax(m_gears, 0) * kOrderbookRowHeight + 68;
}

// Gathers the rule's inputs for the current code and applies the result to visibility, height and
// level count. An unchanged result returns early, which keeps frequent calls from ticks cheap and
// also ends the loop in which a forced refresh leads to setData() and back here.
void ZROrderbookWidget::refreshDisplayRule()
{
    const QString code = currentCode();
    const int permission = quotePermissionOfMarket(m_market);
    const int session = m_market == kZRMarketUs ? usSessionOfCode(code) : 0;
    const uint8_t securityClass = securityClassOfCode(code);
    const ZROrderbookDisplay display = orderbookDisplayRule(m_market, permission, session, securityClass);
    if (display.visible == m_displayVisible && display.gears == m_gears)
        return;
    // Taken before m_gears is overwritten. Going from 10 levels to 1, or to hidden, counts as a
    // drop; appearing from 0 does not.
    const bool dropped = m_gears > 0 && display.gears < m_gears;
    m_gears = display.gears;
    m_displayVisible = display.visible;
    ZRLOG_INFO(Quote, "[orderbook-rule] code={} market={} permission={} session={} class={} gears={} visible={}", code,
               int(m_market), permission, session, int(securityClass), m_gears, m_displayVisible);
    setVisible(m_displayVisible);
    setMinimumHeight(m_displayVisible ? minimumPanelHeight() : 0);
    // The size hint changes with the level count, so the surrounding layout has to ask for it
    // again.
    updateGeometry();
    update();
    // Fewer levels may mean another kind of book (a US code leaving the night session).
    if (dropped)
        m_provider->forceRefreshOrderbook();
}

// Stricter than the session number used by the display rule: the cached quote must also carry the
// night trading flag that belongs to the user's upstream. Without a cached quote the session alone
// decides. The result affects just the venue label of US rows, not the number of levels.
bool ZROrderbookWidget::isUSNightSession() const
{
    const QString code = currentCode();
    if (m_market != kZRMarketUs || usSessionOfCode(code) != 3)
        return false;
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const std::optional<ZRQuoteTick> quote = service ? service->getQuote(code) : std::nullopt;
    if (!quote)
        return true;
    const IZRUserDataService *users = IZRUserDataService::instance();
    const std::string channel = users ? users->upstream() : std::string();
    if (channel == "AL")
        return quote->alphaNightTrading;
    if (channel == "BT")
        return quote->betaNightTrading;
    return quote->nightTrading;
}

// Compares by position, not by price. With previous volumes 100, 200 and new ones 50, 100, 200 the
// first two rows are flagged, and the third is not because it has no predecessor. The flags end up
// as long as the levels, or empty when there was nothing to compare with, so readers must check
// the index.
bool ZROrderbookWidget::computeVolumeChange(const QList<double> &previous, const QList<ZRorderbookLevel> &levels,
                                            QList<bool> &flags)
{
    flags.clear();
    if (previous.isEmpty())
        return false;
    flags.reserve(levels.size());
    const qsizetype n = qMin(previous.size(), levels.size());
    bool any = false;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        // A NaN differs from everything, itself included.
        const bool changed = i < n && !(previous.at(i) == levels.at(i).volume);
        flags.append(changed);
        any = any || changed;
    }
    return any;
}

void ZROrderbookWidget::startFlash()
{
    // A change during a running flash starts the fade over, and start() below restarts the
    // interval as well.
    m_flashFrame = 0;
    // The timer is created at the first flash, so other code has to test the pointer before using
    // it.
    if (!m_flashTimer) {
        m_flashTimer = new QTimer(this);
        m_flashTimer->setInterval(kOrderbookFlashIntervalMs);
        connect(m_flashTimer, &QTimer::timeout, this, &ZROrderbookWidget::onFlashTick);
    }
    m_flashTimer->start();
}

void ZROrderbookWidget::onFlashTick()
{
    // The flash ends after 8 ticks of 50 ms, 400 ms in all. The update below then paints the rows
    // once more without the highlight.
    if (++m_flashFrame >= kFlashTotalFrames) {
        m_flashTimer->stop();
        m_bidChanged.clear();
        m_askChanged.clear();
        m_flashFrame = 0;
    }
    update();
}

QRect ZROrderbookWidget::badgeRect() const
{
    // Ends 16 pixels from the right edge, in line with the rows, and is centred in the 40 pixel
    // header.
    return QRect(width() - 34, 11, 18, 18);
}

void ZROrderbookWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}

void ZROrderbookWidget::paintEvent(QPaintEvent *)
{
    if (!m_displayVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Margins of 16 on both sides: at a width of 390 a column is 179 wide and the asks start at
    // 195. An odd width leaves one pixel unused at the right.
    const int columnWidth = qMax(0, (width() - 32) / 2);
    const int rowsHeight = m_gears * kOrderbookRowHeight;
    drawHeader(painter, QRect(0, 0, width(), kOrderbookHeaderHeight));
    drawRatioBar(painter, QRect(16, kOrderbookHeaderHeight, qMax(0, width() - 32), 4));
    drawSide(painter, QRect(16, kOrderbookRowsTop, columnWidth, rowsHeight), true, m_bids);
    drawSide(painter, QRect(16 + columnWidth, kOrderbookRowsTop, columnWidth, rowsHeight), false, m_asks);
}

void ZROrderbookWidget::drawHeader(QPainter &painter, const QRect &r)
{
    const QRect badge = badgeRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-tertiary")));
    painter.drawRoundedRect(badge, 2, 2);
    painter.setFont(orderbookFont(font(), 12, 600));
    painter.setPen(zrColorOf(QStringLiteral("ct-text-h1")));
    // The number of levels the rule allows, which may be more than the book has delivered.
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_gears));

    // Adding 16 to x2 gives the left edge of the ask column, the same value paintEvent() computes,
    // so title and rows line up.
    const int x2 = r.left() + qMax(0, (r.width() - 32) / 2);
    const QString bidTitle = IZRLang::tr(kTextOrderbookBid);
    const QString askTitle = IZRLang::tr(kTextOrderbookAsk);
    const QFont titleFont = orderbookFont(font(), 14);
    const QFontMetrics titleMetrics(titleFont);
    // Both boxes as wide as the wider title, so neither is cut.
    const int a = qMax(titleMetrics.horizontalAdvance(bidTitle), titleMetrics.horizontalAdvance(askTitle));
    painter.setFont(titleFont);
    painter.drawText(QRect(r.left() + 16, r.top(), a, r.height()), Qt::AlignLeft | Qt::AlignVCenter, bidTitle);
    painter.drawText(QRect(x2 + 16, r.top(), a, r.height()), Qt::AlignLeft | Qt::AlignVCenter, askTitle);
    if (!m_hasData)
        return;
    painter.setFont(orderbookFont(font(), 12));
    const auto shareText = [](double ratio) {
        // A share of 0.5234 reads 52.34%.
        return QStringLiteral("%1%").arg(orderbookShare(ratio) * 100, 0, 'f', 2);
    };
    // The 16 pixel margin, the title box and a gap of 6. The text may run up to the ask title, and
    // the ask share up to 16 pixels before the badge.
    const int bidLeft = r.left() + a + 22;
    painter.setPen(ZRTrendColor::colorOf(kZRTrendUp));
    painter.drawText(QRect(bidLeft, r.top(), qMax(0, x2 + 16 - bidLeft), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shareText(m_bidRatio));
    const int askLeft = x2 + a + 22;
    painter.setPen(ZRTrendColor::colorOf(kZRTrendDown));
    painter.drawText(QRect(askLeft, r.top(), qMax(0, badge.left() - 16 - askLeft), r.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shareText(m_askRatio));
}

// The bid share alone sets the split and the asks take the remainder, so the bar is filled even if
// the two shares do not add up to 1. Two pixels are kept as a gap: at a width of 358 and a share
// of 0.25 the bids get 89, and the asks start at 91 with 267.
void ZROrderbookWidget::drawRatioBar(QPainter &painter, const QRect &r)
{
    const int w = qMax(0, r.width() - 2);
    const int b = qBound(0, int(w * orderbookShare(m_bidRatio)), w);
    painter.setPen(Qt::NoPen);
    painter.setBrush(orderbookBlockColour(kZRTrendUp));
    painter.drawRoundedRect(QRect(r.left(), r.top(), b, r.height()), 1, 1);
    painter.setBrush(orderbookBlockColour(kZRTrendDown));
    painter.drawRoundedRect(QRect(r.left() + b + 2, r.top(), w - b, r.height()), 1, 1);
}

void ZROrderbookWidget::drawRowBase(QPainter &painter, const QRect &row, int index, bool bid, bool withBadge)
{
    const EnZRTrend trend = bid ? kZRTrendUp : kZRTrendDown;
    painter.fillRect(row, orderbookBlockColour(trend, kOrderbookRowAlpha));
    const QList<bool> &flags = bid ? m_bidChanged : m_askChanged;
    // The flags may be empty or shorter than the rows drawn, so the index is checked before the
    // lookup.
    if (m_flashTimer && m_flashTimer->isActive() && index < flags.size() && flags.at(index)) {
        // Fades from 25 at frame 0 through 12 at frame 4 to 3 at frame 7. The step of 0.125 is one
        // part in kFlashTotalFrames: with more frames the alpha would turn negative, so the two
        // must change together.
        const int alpha = int((1 - m_flashFrame * 0.125) * kOrderbookRowAlpha);
        // right() is the last pixel inside the row, so taking off 79 yields exactly the last 80
        // pixels.
        painter.fillRect(QRect(row.right() - (kOrderbookFlashWidth - 1), row.top(), kOrderbookFlashWidth, row.height()),
                         orderbookBlockColour(trend, alpha));
    }
    if (!withBadge)
        return;
    // The side's strong colour: a skin's pale block colour would leave the
    // reversed number unreadable.
    const QRect badge(row.left() + 8, row.top() + 9, 14, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ZRTrendColor::colorOf(trend));
    painter.drawRoundedRect(badge, 1.5, 1.5);
    painter.setFont(orderbookFont(font(), 11));
    painter.setPen(zrColorOf(QStringLiteral("ct-text-reverse")));
    painter.drawText(badge, Qt::AlignCenter, QString::number(index + 1));
}

void ZROrderbookWidget::drawSide(QPainter &painter, const QRect &r, bool bid, const QList<ZRorderbookLevel> &levels)
{
    // The layout follows the market of the subscribed code, while the price decimals follow the
    // market delivered with the data.
    if (m_market == kZRMarketUs) {
        drawSideUs(painter, r, bid, levels);
        return;
    }
    const QColor priceColour = ZRTrendColor::colorOf(bid ? kZRTrendUp : kZRTrendDown);
    const QColor textColour = zrColorOf(QStringLiteral("ct-text-h1"));
    const QFont rowFont = orderbookFont(font(), 13);
    // Levels beyond the allowed count are not drawn, and missing ones leave their rows blank.
    const int rows = int(qMin<qsizetype>(levels.size(), m_gears));
    for (int i = 0; i < rows; ++i) {
        const QRect row(r.left(), r.top() + i * kOrderbookRowHeight, r.width(), kOrderbookRowHeight);
        drawRowBase(painter, row, i, bid, true);
        const ZRorderbookLevel &level = levels.at(i);
        // Clears the badge: its inset of 8, its width of 14 and a gap of 5.
        const int priceLeft = row.left() + 8 + 14 + 5;
        painter.setFont(rowFont);
        painter.setPen(priceColour);
        painter.drawText(QRect(priceLeft, row.top(), qMax(0, row.right() - priceLeft), kOrderbookRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, orderbookPriceText(level.price, m_dataMarket));
        painter.setPen(textColour);
        painter.drawText(QRect(r.left() + 8, row.top(), qMax(0, r.width() - 16), kOrderbookRowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, formatOrderbookVolume(level.volume, level.orderCount));
    }
}

void ZROrderbookWidget::drawSideUs(QPainter &painter, const QRect &r, bool bid, const QList<ZRorderbookLevel> &levels)
{
    const QColor priceColour = ZRTrendColor::colorOf(bid ? kZRTrendUp : kZRTrendDown);
    const QColor textColour = zrColorOf(QStringLiteral("ct-text-h1"));
    const QFont rowFont = orderbookFont(font(), 13);
    // Asked once per side, as it looks up the session and the quote and is the same for all rows.
    const bool night = isUSNightSession();
    const int rows = int(qMin<qsizetype>(levels.size(), m_gears));
    for (int i = 0; i < rows; ++i) {
        const QRect row(r.left(), r.top() + i * kOrderbookRowHeight, r.width(), kOrderbookRowHeight);
        const ZRorderbookLevel &level = levels.at(i);
        QString label = level.exchange;
        // Night orders without a venue trade on the overnight venue.
        if (label.isEmpty() && night)
            label = QStringLiteral("OCEA");
        // The index badge stands in where there is no venue label, since both use the same space
        // at the left.
        drawRowBase(painter, row, i, bid, label.isEmpty());
        painter.setFont(rowFont);
        if (!label.isEmpty()) {
            painter.setPen(textColour);
            painter.drawText(QRect(row.left() + 8, row.top(), 44, kOrderbookRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             label);
        }
        painter.setPen(priceColour);
        // The label box covers 8 to 52, so prices start at 52 whether the row has a label or a
        // badge, and stay aligned.
        painter.drawText(QRect(row.left() + 52, row.top(), qMax(0, row.right() - row.left() - 52), kOrderbookRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, orderbookPriceText(level.price, m_dataMarket));
        painter.setPen(textColour);
        painter.drawText(QRect(r.left() + 8, row.top(), qMax(0, r.width() - 16), kOrderbookRowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, orderbookUsVolumeText(level.volume));
    }
}
