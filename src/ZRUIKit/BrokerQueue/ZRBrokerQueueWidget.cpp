/*
 * Lays out and paints a panel whose header is drawn here while the rows live in a child widget
 * inside a scroll area. subscribe() empties the panel and starts the provider, which hands queues
 * back through setBrokerQueue(). Heights follow from m_hasData, m_displayVisible and the row
 * count, so after a change to one of them syncRowsGeometry() runs and the minimum height is set
 * again. refreshDisplayRule() alone switches m_displayVisible, from the code's market, the
 * permission and the security class.
 */
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueDataProvider.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowsWidget.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"
#include "ZRUIKit/Quote/ZRQuotePermission.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr unsigned int kTextBrokerBid = 30151;
constexpr unsigned int kTextBrokerAsk = 30152;
constexpr int kBrokerHeaderHeight = 40;
constexpr int kBrokerRowsTop = 52;
constexpr int kBrokerVisibleRows = 10;
constexpr int kBrokerPreferredWidth = 390;
// The 68 is the 52 pixels above the rows plus 16 below them: 10 * 32 + 68 = 388.
constexpr int kBrokerEmptyPanelHeight = kBrokerVisibleRows * ZRBrokerQueueRowsWidget::kRowHeight + 68;

} // namespace

ZRBrokerQueueWidget::ZRBrokerQueueWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("brokerQueuePanel"));
    m_rows = new ZRBrokerQueueRowsWidget;
    m_rows->setObjectName(QStringLiteral("brokerQueueRows"));
    m_rows->setAutoFillBackground(false);
    m_scrollArea = new ZROverlayScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("brokerQueueScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->viewport()->setObjectName(QStringLiteral("brokerQueueRowsViewport"));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_rows);
    // QScrollArea::setWidget() turns the widget's background filling on, so it has to be switched
    // off again here.
    m_rows->setAutoFillBackground(false);

    // Matches m_displayVisible, which starts false: refreshDisplayRule() acts on changes alone and
    // would not hide a panel that was never allowed.
    hide();
    m_rows->setRows({}, {});
    syncRowsGeometry();
    setMinimumHeight(0);
    updateGeometry();
    update();

    const auto repaint = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { repaintAll(); };
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged, repaint, this);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, repaint, this);
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, repaint, this);
    IZRMessageDispatch::bind(
        kZRMsg_UserDetailRefreshed, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshDisplayRule(); }, this);
    m_provider = new ZRBrokerQueueDataProvider(this, this);
}

ZRBrokerQueueWidget::~ZRBrokerQueueWidget()
{
    IZRMessageDispatch::unBind(this);
}

void ZRBrokerQueueWidget::subscribe(const QString &code)
{
    // An empty code names nothing to follow: the panel stays with its code.
    if (code.isEmpty())
        return;
    // Market and cleared rows come before the provider: it may call setBrokerQueue() at once with
    // the cached queue, which reads m_market and must not be wiped by a later clear().
    m_market = marketPrefixOfCode(code);
    clear();
    m_provider->subscribe(code);
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
        // The answers may come after the panel is gone, so both callbacks go through this guarded
        // pointer. A late one for an earlier code does no harm, as refreshDisplayRule() reads the
        // current code.
        const QPointer<ZRBrokerQueueWidget> self(this);
        // The class is known once the quote is cached.
        service->requestQuote(
            {code},
            [self](bool, const QList<ZRQuoteTick> &) {
                if (self)
                    self->refreshDisplayRule();
            },
            false);
        // Names are looked up when the rows are painted, so a repaint is all they need.
        service->ensureBrokerNames([self](bool) {
            if (self)
                self->m_rows->update();
        });
    }
    refreshDisplayRule();
}

void ZRBrokerQueueWidget::unsubscribe()
{
    m_provider->unsubscribe();
}

void ZRBrokerQueueWidget::setBrokerQueue(const ZRBrokerQueue &queue)
{
    // The rule runs first because the minimum height below depends on m_displayVisible.
    refreshDisplayRule();
    const QList<ZRBrokerQueueRowItem> bid = brokerQueueRowsOf(queue.buyBrokers, kRowLimit);
    const QList<ZRBrokerQueueRowItem> ask = brokerQueueRowsOf(queue.sellBrokers, kRowLimit);
    // At every push of the queue: once a second, then with the count.
    ZRLOG_INFO_LIMITED(Quote, queue.code, "[broker-queue-data] code={} bidRows={} askRows={}", queue.code, bid.size(),
                       ask.size());
    // Must be set before the geometry calls, which would otherwise reserve ten rows. An empty
    // queue counts as data too: with 0 rows the panel shrinks to 68 pixels instead of keeping 388.
    m_hasData = true;
    m_rows->setRows(bid, ask);
    syncRowsGeometry();
    setMinimumHeight(m_displayVisible ? panelHeight() : 0);
    updateGeometry();
    update();
}

void ZRBrokerQueueWidget::clear()
{
    m_hasData = false;
    m_rows->setRows({}, {});
    syncRowsGeometry();
    setMinimumHeight(m_displayVisible ? kBrokerEmptyPanelHeight : 0);
    updateGeometry();
    update();
}

QString ZRBrokerQueueWidget::currentCode() const
{
    // m_provider is null until the last line of the constructor.
    return m_provider ? m_provider->currentCode() : QString();
}

QSize ZRBrokerQueueWidget::sizeHint() const
{
    return QSize(kBrokerPreferredWidth, m_displayVisible ? panelHeight() : 0);
}

void ZRBrokerQueueWidget::refreshDisplayRule()
{
    const QString code = currentCode();
    const int permission = quotePermissionOfMarket(ZRMarketPrefix(m_market));
    const uint8_t securityClass = securityClassOfCode(code);
    const bool visible = brokerQueueDisplayRule(m_market, permission, securityClass);
    // An unchanged answer skips the layout work; the callers that change the rows update the
    // heights themselves.
    if (visible == m_displayVisible)
        return;
    m_displayVisible = visible;
    ZRLOG_INFO(Quote, "[broker-queue-rule] code={} market={} permission={} class={} visible={}", code, m_market,
               permission, int(securityClass), visible);
    setVisible(visible);
    m_scrollArea->setVisible(visible);
    setMinimumHeight(visible ? panelHeight() : 0);
    syncRowsGeometry();
    updateGeometry();
    update();
}

void ZRBrokerQueueWidget::syncRowsGeometry()
{
    if (!m_scrollArea)
        return;
    // The rows get their full height and the scroll area the visible part: 14 rows make 448 pixels
    // inside a view of 320, which then scrolls.
    m_rows->setFixedHeight(m_rows->rowCount() * ZRBrokerQueueRowsWidget::kRowHeight);
    m_scrollArea->setGeometry(0, kBrokerRowsTop, width(), visibleRowCount() * ZRBrokerQueueRowsWidget::kRowHeight);
}

int ZRBrokerQueueWidget::panelHeight() const
{
    return m_hasData ? visibleRowCount() * ZRBrokerQueueRowsWidget::kRowHeight + 68 : kBrokerEmptyPanelHeight;
}

int ZRBrokerQueueWidget::visibleRowCount() const
{
    return m_hasData ? qBound(0, m_rows->rowCount(), kBrokerVisibleRows) : kBrokerVisibleRows;
}

QRect ZRBrokerQueueWidget::badgeRect() const
{
    // 34 is the 16 pixel margin plus the badge's 18; 11 centres it in the 40 pixel header.
    return QRect(width() - 34, 11, 18, 18);
}

void ZRBrokerQueueWidget::repaintAll()
{
    update();
    m_rows->update();
}

void ZRBrokerQueueWidget::paintEvent(QPaintEvent *)
{
    if (!m_displayVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawHeader(painter, QRect(0, 0, width(), kBrokerHeaderHeight));
    drawSideBar(painter, QRect(16, kBrokerHeaderHeight, qMax(0, width() - 32), 4));
}

void ZRBrokerQueueWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncRowsGeometry();
}

void ZRBrokerQueueWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        repaintAll();
}

void ZRBrokerQueueWidget::drawHeader(QPainter &painter, const QRect &r)
{
    const QRect badge = badgeRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-tertiary")));
    painter.drawRoundedRect(badge, 2, 2);
    QFont badgeFont = font();
    badgeFont.setPixelSize(12);
    badgeFont.setWeight(QFont::DemiBold);
    painter.setFont(badgeFont);
    painter.setPen(zrColorOf(QStringLiteral("ct-text-h1")));
    painter.drawText(badge, Qt::AlignCenter, QString::number(kRowLimit));

    // The same split as in ZRBrokerQueueRowsWidget::paintEvent(), to be changed together so that
    // the titles stay above their columns: at 390 pixels both are 179 wide and the ask side starts
    // at 195.
    const int columnWidth = qMax(0, (r.width() - 32) / 2);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    painter.setFont(titleFont);
    painter.drawText(QRect(16, r.top(), columnWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     IZRLang::tr(kTextBrokerBid));
    painter.drawText(QRect(16 + columnWidth, r.top(), columnWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     IZRLang::tr(kTextBrokerAsk));
}

void ZRBrokerQueueWidget::drawSideBar(QPainter &painter, const QRect &r)
{
    // Two pixels stay free between the halves, and an odd pixel goes to the right one: a bar 358
    // wide gives 178 and 178, one 359 wide gives 178 and 179.
    const int w = qMax(0, r.width() - 2);
    const int half = w / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(QLatin1String(ZRTrendColor::blockTokenOf(kZRTrendUp))));
    painter.drawRoundedRect(QRect(r.left(), r.top(), half, r.height()), 1, 1);
    painter.setBrush(zrColorOf(QLatin1String(ZRTrendColor::blockTokenOf(kZRTrendDown))));
    painter.drawRoundedRect(QRect(r.left() + half + 2, r.top(), qMax(0, w - half), r.height()), 1, 1);
}
