#include "ZRUIKit/TickPanel/ZRQuoteTickRowWidget.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

constexpr int kTickRowTimeWidth = 48;
constexpr int kTickRowIconSize = 8;
constexpr int kTickRowIconGap = 3;

ZRLabel *tickRowLabel(QWidget *parent)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(ZRLabel::kCaption1);
    label->setNumericFont(true); // figures line up from row to row
    return label;
}

void setTickRowText(ZRLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

ZRQuoteTickRowWidget::ZRQuoteTickRowWidget(QWidget *parent)
    : QWidget(parent)
    , m_time(tickRowLabel(this))
    , m_price(tickRowLabel(this))
    , m_volume(tickRowLabel(this))
    , m_iconBox(new QWidget(this))
{
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // At least the usual 48 pixels, wider where the font needs it for a whole time.
    m_time->setFixedWidth(
        std::max(kTickRowTimeWidth, m_time->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4));
    m_volume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_iconBox->setFixedSize(kTickRowIconSize, kTickRowIconSize);
    const char *const names[] = {"icon_trend_up_8.svg", "icon_trend_down_8.svg", "icon_trend_flat_8.svg"};
    for (size_t i = 0; i < m_icons.size(); ++i) {
        m_icons[i] = new ZRSvgWidget(m_iconBox);
        m_icons[i]->setIconSize(kTickRowIconSize);
        m_icons[i]->setGeometry(0, 0, kTickRowIconSize, kTickRowIconSize);
        m_icons[i]->setSvgName(QLatin1String(names[i]));
    }
    layout->addWidget(m_time);
    layout->addWidget(m_price, 1);
    layout->addWidget(m_volume);
    layout->addSpacing(kTickRowIconGap);
    layout->addWidget(m_iconBox, 0, Qt::AlignVCenter);
    applyColors();
}

ZRQuoteTickRowWidget::~ZRQuoteTickRowWidget() = default;

void ZRQuoteTickRowWidget::setRow(const ZRQuoteTickRow &row)
{
    setTickRowText(m_time, row.timeText);
    setTickRowText(m_price, row.priceText);
    setTickRowText(m_volume, row.volumeText);
    // A push shifts every row: only what differs is set, the arrows shown or hidden only when the side changes.
    if (row.trend != m_trend) {
        m_trend = row.trend;
        applyTrendColor();
    }
    if (row.side != m_side) {
        const uint8_t before = m_side;
        m_side = row.side;
        applySideColor();
        m_icons[sideIndex(before)]->hide();
        m_icons[sideIndex(m_side)]->show();
    }
}

void ZRQuoteTickRowWidget::applyColors()
{
    m_time->setTextColorKey(QStringLiteral("ct-text-h2"));
    applyTrendColor();
    applySideColor();
    for (size_t i = 0; i < m_icons.size(); ++i) {
        // Each arrow keeps its own side's colour; only the row's own shows.
        m_icons[i]->setIconColorToken(QLatin1String(ZRTrendColor::iconTokenOf(EnZRTrend(i))));
        m_icons[i]->setVisible(i == sideIndex(m_side));
    }
}

void ZRQuoteTickRowWidget::applyTrendColor()
{
    m_price->setTextColorKey(QLatin1String(ZRTrendColor::colorTokenOf(EnZRTrend(m_trend))));
}

void ZRQuoteTickRowWidget::applySideColor()
{
    m_volume->setTextColorKey(QLatin1String(ZRTrendColor::colorTokenOf(EnZRTrend(sideIndex(m_side)))));
}

size_t ZRQuoteTickRowWidget::sideIndex(uint8_t side)
{
    return side <= kZRTrendFlat ? size_t(side) : size_t(kZRTrendFlat);
}

QString ZRQuoteTickRowWidget::timeText() const
{
    return m_time->text();
}

QString ZRQuoteTickRowWidget::priceText() const
{
    return m_price->text();
}

QString ZRQuoteTickRowWidget::volumeText() const
{
    return m_volume->text();
}

QString ZRQuoteTickRowWidget::iconName() const
{
    for (const ZRSvgWidget *icon : m_icons)
        if (!icon->isHidden())
            return icon->svgName();
    return {};
}
