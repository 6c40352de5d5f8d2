/*
 * Builds and places a frameless popup card that lists amounts by currency, with flag, name and an
 * optional rate line, above a wrapped note. The constructor builds the fixed parts once; setRows()
 * then refreshes the texts, creates or reuses row widgets and computes the panel height. showFor()
 * toggles the popup beside an anchor and places it by that height, so the rows belong in place
 * before it is shown. hideEvent() stamps the time that showFor() uses to tell a closing click from
 * an opening one. The shadow margins are zero without a translucent window, and then no shadow is
 * attached.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefMarketCapPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZROverlayShadow.h"
#include "ZRStdUI/StdUI/ZRSeparator.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kMarketCapTitleTextId = 31118;
constexpr int kMarketCapNoteTextId = 31119;
// A row without a rate is 8 + 20 + 8 = 36 high. The rate line adds a gap of 2 and 16 for its text,
// which makes 54. Changing the margins or label heights in ensureRows() means changing these as
// well.
constexpr int kMarketCapRowHeight = 36;
constexpr int kMarketCapRateRowHeight = 54;
constexpr int kMarketCapNoteWidth = 236;

struct MarketCapCurrency {
    int nameTextId;
    const char *flag;
};

// Name text and flag of currencies 1 HKD, 2 USD, 3 CNY; null for any other.
const MarketCapCurrency *marketCapCurrencyOf(int currency)
{
    // Indexed by currency - 1, so the order must follow the currency numbers. The range check in
    // the return comes before the access and turns 0 or 4 into null.
    static const MarketCapCurrency kCurrencies[] = {
        {31120, "icon_flag_circle_hk_16.svg"},
        {31121, "icon_flag_circle_us_16.svg"},
        {31122, "icon_flag_circle_cn_16.svg"},
    };
    return currency >= 1 && currency <= 3 ? &kCurrencies[currency - 1] : nullptr;
}

} // namespace

// Paints the rounded card; the popup around it is transparent. An opaque
// window (no compositor) has no transparent corners: square.
class ZRQuoteBriefMarketCapPopup::Panel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = zrColorOf(QStringLiteral("ct-block-primary"));
        // Without a fill colour from the theme nothing is painted. A missing line colour only
        // drops the outline.
        if (!fill.isValid())
            return;
        const QColor line = zrColorOf(QStringLiteral("ct-line-list"));
        // The half-pixel inset centres the 1-pixel pen on the pixel row, so the outline stays
        // sharp and within the widget.
        zrcomposition::paintPanelOutline(
            painter, this, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4,
            line.isValid() ? QPen(line, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin) : QPen(Qt::NoPen), fill);
    }
};

// Records the object for the destructor and returns it, so creation and recording fit in one
// expression. Parents must be recorded before their children, because the destructor walks the
// list backwards.
template <typename T>
T *ZRQuoteBriefMarketCapPopup::own(T *object)
{
    m_owned.emplace_back(object);
    return object;
}

ZRQuoteBriefMarketCapPopup::ZRQuoteBriefMarketCapPopup(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    // Without a compositor the window is opaque and reserves no margin,
    // which would reach the screen black.
    if (zrcomposition::useTranslucentBackground(this))
        m_shadowMargins = QMargins(kShadowMargin, kTopMargin, kShadowMargin, kShadowMargin);
    setObjectName(QStringLiteral("briefMarketCapFxPopup"));

    // The margins must be settled by now: they leave room around the panel in which the shadow can
    // be drawn.
    auto *root = own(new QVBoxLayout(this));
    root->setContentsMargins(m_shadowMargins);
    root->setSpacing(0);
    m_panel = own(new Panel(this));
    m_panel->setObjectName(QStringLiteral("briefMarketCapFxPanel"));
    root->addWidget(m_panel);

    auto *panelLayout = own(new QVBoxLayout(m_panel));
    panelLayout->setContentsMargins(0, 4, 0, 4);
    panelLayout->setSpacing(0);

    auto *titleRow = own(new QWidget(m_panel));
    titleRow->setFixedHeight(32);
    auto *titleLayout = own(new QHBoxLayout(titleRow));
    titleLayout->setContentsMargins(12, 0, 12, 0);
    titleLayout->setSpacing(0);
    // The labels are not passed through own(); Qt deletes them together with their parent widgets.
    m_titleLabel = new ZRLabel(titleRow);
    m_titleLabel->setObjectName(QStringLiteral("briefMarketCapFxTitle"));
    m_titleLabel->setZrStyle(ZRLabel::kH1);
    m_titleLabel->setFontWeight(QFont::DemiBold);
    m_titleLabel->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_titleLabel->setFixedHeight(22);
    m_titleLabel->setTextOverflow(ZRLabel::kElideRight);
    titleLayout->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    titleLayout->addStretch();
    panelLayout->addWidget(titleRow);

    // Stays empty until setRows() asks ensureRows() for row widgets.
    m_rowsHost = own(new QWidget(m_panel));
    m_rowsLayout = own(new QVBoxLayout(m_rowsHost));
    m_rowsLayout->setContentsMargins(4, 0, 4, 0);
    m_rowsLayout->setSpacing(0);
    panelLayout->addWidget(m_rowsHost);

    m_noteBlock = own(new QWidget(m_panel));
    m_noteBlock->setObjectName(QStringLiteral("briefMarketCapFxDescBlock"));
    auto *noteBlockLayout = own(new QVBoxLayout(m_noteBlock));
    noteBlockLayout->setContentsMargins(12, 8, 12, 8);
    noteBlockLayout->setSpacing(0);
    auto *divider = own(new ZRSeparator(ZRSeparator::kHorizontal, QStringLiteral("ct-line-separator"), m_noteBlock));
    divider->setObjectName(QStringLiteral("briefMarketCapFxDescDivider"));
    divider->setLineThickness(1);
    noteBlockLayout->addWidget(divider);
    m_noteHost = own(new QWidget(m_noteBlock));
    m_noteHost->setObjectName(QStringLiteral("briefMarketCapFxDescHost"));
    auto *noteHostLayout = own(new QVBoxLayout(m_noteHost));
    noteHostLayout->setContentsMargins(0, 0, 0, 0);
    noteHostLayout->setSpacing(0);
    m_noteLabel = new ZRLabel(m_noteHost);
    m_noteLabel->setObjectName(QStringLiteral("briefMarketCapFxDesc"));
    m_noteLabel->setZrStyle(ZRLabel::kBody);
    m_noteLabel->setTextColorKey(QStringLiteral("ct-text-h3"));
    m_noteLabel->setTextOverflow(ZRLabel::kWrap);
    noteHostLayout->addWidget(m_noteLabel);
    noteBlockLayout->addWidget(m_noteHost);
    panelLayout->addWidget(m_noteBlock);

    // Must run before the height is computed, as it measures the note and sets m_noteBlockHeight.
    retranslate();
    // The 57 is everything but rows and note: panel margins 4 + 4, title 32, note block margins 8
    // + 8 and the divider 1.
    m_panelHeight = m_noteBlockHeight + 57;
    m_panel->setFixedSize(kPanelWidth, m_panelHeight);
}

// Deleting in reverse order of creation removes children before their parents. Each child detaches
// itself as it goes, so no parent deletes it a second time.
ZRQuoteBriefMarketCapPopup::~ZRQuoteBriefMarketCapPopup()
{
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        delete it->data();
    m_owned.clear();
}

void ZRQuoteBriefMarketCapPopup::retranslate()
{
    m_titleLabel->setText(IZRLang::tr(kMarketCapTitleTextId));
    m_noteLabel->setText(IZRLang::tr(kMarketCapNoteTextId));
    // Polishing applies the style and font first; otherwise the height could be measured with a
    // different font.
    m_noteLabel->ensurePolished();
    // heightForWidth() answers -1 when a widget has no such height, hence the floor of 0.
    const int h = qMax(0, m_noteLabel->heightForWidth(kMarketCapNoteWidth));
    // The 11 is the host's top margin 6 plus its bottom margin 5, set in the next statement. A
    // note 32 high gives a block height of 43; the three places must agree.
    m_noteBlockHeight = h + 11;
    m_noteHost->layout()->setContentsMargins(0, 6, 0, 5);
    m_noteLabel->setFixedHeight(h);
    m_noteHost->setFixedHeight(h + 11);
}

// The pool only grows. Going from three rows to two hides the third widget, which is kept for
// later use; setRows() shows the ones it fills.
void ZRQuoteBriefMarketCapPopup::ensureRows(int count)
{
    while (m_rows.size() < count) {
        RowWidgets widgets;
        widgets.row = own(new QWidget(m_rowsHost));
        widgets.row->setObjectName(QStringLiteral("briefMarketCapFxRow"));
        auto *rowLayout = own(new QHBoxLayout(widgets.row));
        rowLayout->setContentsMargins(8, 8, 8, 8);
        rowLayout->setSpacing(8);

        auto *left = own(new QWidget(widgets.row));
        left->setFixedHeight(20);
        auto *leftLayout = own(new QHBoxLayout(left));
        leftLayout->setContentsMargins(0, 0, 0, 0);
        leftLayout->setSpacing(8);
        widgets.flag = own(new ZRSvgWidget(left));
        widgets.flag->setObjectName(QStringLiteral("briefMarketCapFxFlag"));
        widgets.flag->setIconSize(16);
        widgets.flag->setPreserveColors(true);
        leftLayout->addWidget(widgets.flag, 0, Qt::AlignVCenter);
        widgets.name = new ZRLabel(left);
        widgets.name->setObjectName(QStringLiteral("briefMarketCapFxName"));
        widgets.name->setZrStyle(ZRLabel::kH2);
        widgets.name->setTextColorKey(QStringLiteral("ct-text-h1"));
        widgets.name->setFixedSize(78, 20);
        widgets.name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        widgets.name->setTextOverflow(ZRLabel::kElideRight);
        leftLayout->addWidget(widgets.name, 0, Qt::AlignVCenter);

        auto *right = own(new QWidget(widgets.row));
        auto *rightLayout = own(new QVBoxLayout(right));
        rightLayout->setContentsMargins(0, 0, 0, 0);
        rightLayout->setSpacing(2);
        widgets.amount = new ZRLabel(right);
        widgets.amount->setObjectName(QStringLiteral("briefMarketCapFxValue"));
        widgets.amount->setZrStyle(ZRLabel::kH2);
        widgets.amount->setTextColorKey(QStringLiteral("ct-text-h1"));
        widgets.amount->setFixedHeight(20);
        widgets.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rightLayout->addWidget(widgets.amount);
        widgets.rate = new ZRLabel(right);
        widgets.rate->setObjectName(QStringLiteral("briefMarketCapFxRate"));
        widgets.rate->setZrStyle(ZRLabel::kBody);
        widgets.rate->setTextColorKey(QStringLiteral("ct-text-h2"));
        widgets.rate->setFixedHeight(16);
        widgets.rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Hidden until applyRow() gets a rate text, so a row without one takes no space for it.
        widgets.rate->hide();
        rightLayout->addWidget(widgets.rate);

        rowLayout->addWidget(left, 0, Qt::AlignTop);
        rowLayout->addWidget(right, 1);
        m_rows.append(widgets);
        m_rowsLayout->addWidget(widgets.row);
    }
    for (int i = count; i < m_rows.size(); ++i)
        m_rows[i].row->hide();
}

void ZRQuoteBriefMarketCapPopup::applyRow(const RowWidgets &widgets, const ZRQuoteBriefMarketCapRow &row)
{
    // Reused widgets still hold the previous row's content, so each part is set again or hidden.
    // An unknown currency leaves the name empty and hides the flag but still shows the amount.
    const MarketCapCurrency *currency = marketCapCurrencyOf(row.currency);
    widgets.name->setText(currency ? IZRLang::tr(currency->nameTextId) : QString());
    if (currency)
        widgets.flag->setSvgName(QString::fromLatin1(currency->flag));
    widgets.flag->setVisible(currency != nullptr);
    widgets.amount->setText(row.amountText);
    widgets.rate->setText(row.rateText);
    widgets.rate->setVisible(!row.rateText.isEmpty());
    widgets.row->setFixedHeight(row.rateText.isEmpty() ? kMarketCapRowHeight : kMarketCapRateRowHeight);
}

void ZRQuoteBriefMarketCapPopup::setRows(const QList<ZRQuoteBriefMarketCapRow> &rows)
{
    // An empty list closes the popup and leaves the old rows and height untouched.
    if (rows.isEmpty()) {
        if (isVisible())
            hide();
        return;
    }
    // Comes first because the height below needs the note measured in the current language.
    retranslate();
    const int n = int(rows.size());
    ensureRows(n);
    for (int i = 0; i < n; ++i) {
        applyRow(m_rows[i], rows[i]);
        m_rows[i].row->show();
    }
    // The formula counts each row as 54 and takes 18 off the fixed 57 for exactly one row without
    // a rate. Three rows, one of them 36 high, need 36 + 54 + 54 + 57 = 201, and 3 * 54 + 39 is
    // 201 too, plus the note. A list with another mix of rows does not add up to this height.
    m_panelHeight = n * kMarketCapRateRowHeight + 39 + m_noteBlockHeight;
    m_panel->setFixedSize(kPanelWidth, m_panelHeight);
    applyShadow();
    adjustSize();
}

void ZRQuoteBriefMarketCapPopup::showFor(QWidget *anchor)
{
    if (!anchor)
        return;
    if (isVisible()) {
        hide();
        return;
    }
    // A press outside closes a Qt::Popup window by itself, so a click on the anchor can arrive
    // here with the popup already hidden. Within the guard time such a click is swallowed instead
    // of reopening it. Resetting the stamp lets the next click open the popup even if it follows
    // at once.
    if (m_lastHideMs != 0 && QDateTime::currentMSecsSinceEpoch() - m_lastHideMs < kReopenGuardMs) {
        m_lastHideMs = 0;
        return;
    }
    // Global coordinates, as the popup is a window of its own and is moved in screen space.
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    adjustSize();
    const QRect available = zrPopupArea(anchor, anchorRect.center(), QSize(kPanelWidth, m_panelHeight));
    const QPoint panelTopLeft = ZRMenuPopup::panelTopLeftFor(anchorRect, QSize(kPanelWidth, m_panelHeight),
                                                             ZRMenuPopup::kRight, 4, available);
    // The position was computed for the visible panel, while move() places the whole window, which
    // starts one margin further left and up.
    move(panelTopLeft - QPoint(m_shadowMargins.left(), m_shadowMargins.top()));
    show();
    raise();
    applyShadow();
}

void ZRQuoteBriefMarketCapPopup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyShadow();
    // The queued call repeats the work once control is back in the event loop, after the current
    // show handling has finished.
    QMetaObject::invokeMethod(this, &ZRQuoteBriefMarketCapPopup::applyShadow, Qt::QueuedConnection);
}

void ZRQuoteBriefMarketCapPopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stamped for every way of hiding, including the toggle in showFor() and the empty list in
    // setRows().
    m_lastHideMs = QDateTime::currentMSecsSinceEpoch();
}

void ZRQuoteBriefMarketCapPopup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal)
        applyShadow();
    QWidget::changeEvent(event);
}

void ZRQuoteBriefMarketCapPopup::applyShadow()
{
    // Null margins mean the window is opaque and has no room around the panel, so a shadow would
    // have nowhere to go.
    if (m_panel && !m_shadowMargins.isNull())
        zroverlay::attachLightModelShadow(m_panel, QStringLiteral("ct-shadow-soft"), 16, 4, QColor());
}
