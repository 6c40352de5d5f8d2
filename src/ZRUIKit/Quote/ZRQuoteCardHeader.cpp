/*
 * Shows one security's name, price, change, percentage and session badge in a row, with a collapse
 * button at the end. subscribe starts the repository; its data runs through applyQuote, which
 * fills the labels, colours them with setTrend and passes the market status to updateSessionBadge,
 * while a failure clears the row. updateCompactLayout then decides, as it does after each resize,
 * whether the badge and the change fit. Whether a badge is wanted is kept apart from whether it is
 * visible, so one hidden for lack of room can come back.
 */
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"

#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Quote/ZRElidedNameTooltip.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"
#include "ZRUIKit/Quote/ZRQuoteBriefSessions.h"
#include "ZRUIKit/Quote/ZRQuoteBriefUpstream.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace {

constexpr int kCardHeaderHeight = 60;
constexpr int kCardHeaderCollapseSize = 24;
constexpr unsigned kCardHeaderCollapseTextId = 31041;
constexpr unsigned kCardHeaderExpandTextId = 31127;
const char *const kCardHeaderBadgeWanted = "zrBadgeWanted";
const char *const kCardHeaderFlatToken = "ct-text-h2";
const char *const kCardHeaderCollapseIcon = "collapse.svg";
const char *const kCardHeaderExpandIcon = "collapse_close.svg";
// Every character a price, change or percentage text is made of.
constexpr char16_t kCardHeaderFigureChars[] = u"0123456789+-.,%";

ZRLabel *cardHeaderFigureLabel(ZRLabel::ZRLabelStyle style, QWidget *parent)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(style);
    label->setNumericFont(true);
    // A fixed horizontal policy holds each figure at its size hint, so the name gives way when
    // space runs short.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

} // namespace

ZRQuoteCardHeader::ZRQuoteCardHeader(QWidget *parent)
    : QWidget(parent)
    , m_repository(new ZRQuoteBriefRepository(this))
{
    setFixedHeight(kCardHeaderHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 8, 8, 8);
    layout->setSpacing(8);

    m_nameLabel = new ZRLabel(this);
    m_nameLabel->setZrStyle(ZRLabel::kBigTitle1);
    m_nameLabel->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_nameLabel->setTextOverflow(ZRLabel::kElideRight);
    // Lets the layout shrink the name down to an ellipsis.
    m_nameLabel->setMinimumWidth(1);
    m_nameLabel->setObjectName(QStringLiteral("quoteCardHeaderName"));
    m_nameTooltip = new ZRElidedNameTooltip(m_nameLabel, QStringLiteral("zrCardHeaderNameTooltip"), this);
    layout->addWidget(m_nameLabel);

    m_priceLabel = cardHeaderFigureLabel(ZRLabel::kLargeTitle, this);
    m_priceLabel->setFontWeight(QFont::DemiBold);
    m_changeLabel = cardHeaderFigureLabel(ZRLabel::kNsHeadline, this);
    m_changePercentLabel = cardHeaderFigureLabel(ZRLabel::kNsHeadline, this);
    layout->addWidget(m_priceLabel);
    layout->addWidget(m_changeLabel);
    layout->addWidget(m_changePercentLabel);

    m_badgeLabel = new ZRLabel(QStringLiteral("24H"), this);
    m_badgeLabel->setObjectName(QStringLiteral("quoteCardHeaderBadge"));
    m_badgeLabel->setZrStyle(ZRLabel::kNsCaption2);
    layout->addWidget(m_badgeLabel, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    m_collapseButton = new ZRIconButton(QString::fromLatin1(kCardHeaderCollapseIcon), FIconColorStyle(0), this);
    m_collapseButton->setObjectName(QStringLiteral("quoteCardHeaderCollapse"));
    m_collapseButton->setCursor(Qt::PointingHandCursor);
    m_collapseButton->setFixedSize(kCardHeaderCollapseSize, kCardHeaderCollapseSize);
    m_collapseButton->setIconMargins(4);
    connect(m_collapseButton, &ZRIconButton::clicked, this, &ZRQuoteCardHeader::collapseClicked);
    layout->addWidget(m_collapseButton);
    updateCollapseTooltip();

    connect(m_repository, &ZRQuoteBriefRepository::dataChanged, this,
            [this](const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady) {
                applyQuote(quote, nightTradingSupported(quote, label, labelReady, currentUpstream()));
            });
    connect(m_repository, &ZRQuoteBriefRepository::failed, this, &ZRQuoteCardHeader::clearValues);

    // The colour tokens depend on the trend scheme, so the last trend is applied again when the
    // scheme changes.
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { setTrend(m_trend); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { updateCollapseTooltip(); }, this);
    clearValues();
}

ZRQuoteCardHeader::~ZRQuoteCardHeader()
{
    // The bound handlers capture this object, so they have to be gone before it is.
    IZRMessageDispatch::unBind(this);
}

void ZRQuoteCardHeader::subscribe(const QString &code)
{
    if (code.isEmpty() || code == m_code)
        return;
    // The code is set first because updateSessionBadge reads it, and the row is cleared before
    // start, so the old security's figures don't stand in for the new one's and nothing start
    // delivers is wiped.
    m_code = code;
    clearValues();
    m_repository->start(code);
}

void ZRQuoteCardHeader::unsubscribe()
{
    if (m_code.isEmpty())
        return;
    m_repository->stop();
    m_code.clear();
    clearValues();
}

void ZRQuoteCardHeader::applyQuote(const ZRQuoteTick &quote, bool nightTrading)
{
    // A quote without a name keeps the one already shown.
    if (!quote.name.isEmpty())
        m_nameLabel->setText(quote.name);
    const QJsonObject &json = quote.raw;
    if (json.isEmpty()) {
        m_priceLabel->clear();
        m_changeLabel->clear();
        m_changePercentLabel->clear();
    } else {
        const int market = marketPrefixOfCode(quote.code);
        ZRQuoteBriefMetricDef price;
        price.key = "price";
        price.kind = kZRBriefFormatPrice;
        m_priceLabel->setText(formatBriefValue(json, price, market));
        m_changeLabel->setText(signedChangeText(json, "chgVal", kZRBriefFormatPrice, market));
        m_changePercentLabel->setText(signedChangeText(json, "chgPct", kZRBriefFormatPercent, market));
    }
    // A missing change counts as 0 and so as flat; -0.35 gives trend -1.
    const double change = jsonNumber(json, "chgVal").value_or(0.0);
    setTrend(change > 0 ? 1 : change < 0 ? -1 : 0);
    // Comes after the figure texts are set, because it ends in updateCompactLayout, which measures
    // them.
    updateSessionBadge(json.value(QStringLiteral("mktStatus")).toString(), nightTrading);
}

void ZRQuoteCardHeader::clearValues()
{
    m_nameLabel->clear();
    m_priceLabel->clear();
    m_changeLabel->clear();
    m_changePercentLabel->clear();
    // Hiding the label alone would not last: the next resize would show it again if the property
    // were still true.
    setProperty(kCardHeaderBadgeWanted, false);
    m_badgeLabel->hide();
    setTrend(0);
}

// Only the sign counts here: above zero is up, below zero down. The value is stored for the
// scheme-change handler.
void ZRQuoteCardHeader::setTrend(int trend)
{
    m_trend = trend;
    const QString token = QString::fromLatin1(trend > 0   ? ZRTrendColor::colorTokenOf(kZRTrendUp)
                                              : trend < 0 ? ZRTrendColor::colorTokenOf(kZRTrendDown)
                                                          : kCardHeaderFlatToken);
    for (ZRLabel *label : {m_priceLabel, m_changeLabel, m_changePercentLabel})
        label->setTextColorKey(token);
}

QString ZRQuoteCardHeader::sessionBadgeText(int session)
{
    switch (session) {
    case 0:
        return QStringLiteral("无");
    case 1:
        return QStringLiteral("盘前");
    case 2:
        return QStringLiteral("盘后");
    case 3:
        return QStringLiteral("夜盘");
    case 4:
        return QStringLiteral("盘中");
    case 5:
        return QStringLiteral("集合竞价");
    case 6:
        return QStringLiteral("午间休市");
    case 7:
        return QStringLiteral("休市");
    default:
        return QStringLiteral("未知");
    }
}

void ZRQuoteCardHeader::updateSessionBadge(const QString &marketStatus, bool nightTrading)
{
    const int session = usSessionOfStatus(marketStatus);
    // Only codes starting with "us" get a badge. Session 3 also needs night trading: without it
    // there is no badge, while session 2 shows its text either way.
    const bool wanted = m_code.startsWith(QLatin1String("us")) && session != 0 && (session != 3 || nightTrading);
    setProperty(kCardHeaderBadgeWanted, wanted);
    // The text is set before the layout check, which measures the badge. Session 3 reads 24H here,
    // not its text from sessionBadgeText.
    if (wanted)
        m_badgeLabel->setText(session == 3 ? QStringLiteral("24H") : sessionBadgeText(session));
    updateCompactLayout();
}

// Gives a width the label is sure to fit in, without laying its text out. With a widest character
// of 9 pixels, "+1.25%" is bounded by 6 * (9 + 1) = 60 plus margins. Any character outside the
// figure set falls back to the real size hint.
int ZRQuoteCardHeader::figureWidthBound(const ZRLabel *label)
{
    const QString text = label->text();
    for (QChar c : text) {
        if (!QStringView(kCardHeaderFigureChars).contains(c))
            return label->sizeHint().width();
    }
    const QFont font = label->font();
    FigureAdvance *slot = nullptr;
    for (FigureAdvance &entry : m_figureAdvances) {
        if (entry.font == font) {
            slot = &entry;
            break;
        }
    }
    if (!slot) {
        // Two figure fonts at most; a style change starts the cache again.
        if (m_figureAdvances.size() >= 2)
            m_figureAdvances.clear();
        const QFontMetrics metrics(font);
        int widest = 0;
        for (QChar c : QStringView(kCardHeaderFigureChars))
            widest = std::max(widest, metrics.horizontalAdvance(c));
        m_figureAdvances.append({font, widest});
        // Taken after the append, which may move the list's entries.
        slot = &m_figureAdvances.last();
    }
    const QMargins margins = label->contentsMargins();
    // One pixel a character covers rounding of fractional advances.
    return int(text.size()) * (slot->advance + 1) + margins.left() + margins.right() + 2 * label->margin()
        + std::max(0, label->indent());
}

void ZRQuoteCardHeader::updateCompactLayout()
{
    auto *box = qobject_cast<QHBoxLayout *>(layout());
    if (!box)
        return;
    const int s = box->spacing();
    const QMargins margins = box->contentsMargins();
    // The name is counted as a bare ellipsis, the least it can shrink to.
    const int edges = QFontMetrics(m_nameLabel->font()).horizontalAdvance(QChar(0x2026)) + margins.right()
        + margins.left();
    // Measuring the figures lays their texts out; when even their widest
    // possible widths fit, the outcome is known without it.
    const bool badgeWanted = property(kCardHeaderBadgeWanted).toBool();
    const int badge = badgeWanted ? m_badgeLabel->sizeHint().width() + s : 0;
    // With spacing 8, edges 26, the 24-pixel button and bounds adding up to 200, 282 pixels are
    // enough; a badge of 24 raises that to 314.
    if (width() >= edges + 4 * s + kCardHeaderCollapseSize + badge + figureWidthBound(m_changePercentLabel) + figureWidthBound(m_priceLabel)
            + figureWidthBound(m_changeLabel)) {
        m_changeLabel->setHidden(false);
        m_badgeLabel->setVisible(badgeWanted);
        return;
    }
    // The exact check gives up the badge first, then the change; price and percentage always stay.
    // With edges 26, spacing 8, price 70, change 50, percentage 50 and badge 24, the change needs
    // 252 pixels and the badge 284, so a width of 270 shows the change alone.
    const int base = m_changePercentLabel->sizeHint().width() + m_priceLabel->sizeHint().width() + edges;
    const int change = m_changeLabel->sizeHint().width();
    const bool changeHidden = width() < change + 4 * s + base + kCardHeaderCollapseSize;
    m_changeLabel->setHidden(changeHidden);
    const bool badgeShown = badgeWanted && !changeHidden
        && width() >= m_badgeLabel->sizeHint().width() + 5 * s + change + base + kCardHeaderCollapseSize;
    m_badgeLabel->setVisible(badgeShown);
}

void ZRQuoteCardHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateCompactLayout();
}

// A click only emits collapseClicked; the icon and tooltip change when the owner calls this. The
// icon must be set first, since the tooltip is chosen from it.
void ZRQuoteCardHeader::setCollapsed(bool collapsed)
{
    m_collapseButton->setSvgIconName(QString::fromLatin1(collapsed ? kCardHeaderExpandIcon : kCardHeaderCollapseIcon));
    updateCollapseTooltip();
}

void ZRQuoteCardHeader::updateCollapseTooltip()
{
    // The icon name is the only record of the collapsed state, which lets a language change pick
    // the right text without a separate flag.
    const bool collapsed = m_collapseButton->svgIconName() == QLatin1String(kCardHeaderExpandIcon);
    m_collapseButton->setFunctionTooltipText(
        IZRLang::tr(collapsed ? kCardHeaderExpandTextId : kCardHeaderCollapseTextId));
}
