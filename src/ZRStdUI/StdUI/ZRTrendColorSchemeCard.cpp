/*
 * Shows one trend-colour scheme as two sample rows, each a small legend picture beside a coloured
 * chip with a fixed percentage. The scheme is set at construction and picks the picture names in
 * loadSparkAssets and the chip colours in paintRow. A click emits activated but leaves m_selected
 * alone; the frame changes when setSelected is called.
 */
#include "ZRStdUI/StdUI/ZRTrendColorSchemeCard.h"

#include "ZRStdUI/StdUI/ZRPreviewCardSupport.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QSize kSize(100, 54);
// The rows fill the 100 x 54 card evenly: 9 pixels remain on each side (9 + 82 + 9 and 9 + 15 + 6
// + 15 + 9), with 6 between the rows.
const QRect kRisingRow(9, 9, 82, 15);
const QRect kFallingRow(9, 30, 82, 15);

char toneLetter(EnZRTrendTone tone)
{
    switch (tone) {
    case kZRToneRed:
        return 'r';
    case kZRToneOrange:
        return 'o';
    default:
        return 'g';
    }
}

} // namespace

ZRTrendColorSchemeCard::ZRTrendColorSchemeCard(EnZRTrendColorScheme scheme, QWidget *parent)
    : QWidget(parent)
    , m_scheme(scheme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(kSize);
    loadSparkAssets();
}

ZRTrendColorSchemeCard::~ZRTrendColorSchemeCard() = default;

EnZRTrendColorScheme ZRTrendColorSchemeCard::scheme() const
{
    return m_scheme;
}

bool ZRTrendColorSchemeCard::isSelected() const
{
    return m_selected;
}

void ZRTrendColorSchemeCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize ZRTrendColorSchemeCard::sizeHint() const
{
    return kSize;
}

void ZRTrendColorSchemeCard::loadSparkAssets()
{
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the rising row, matching the icon argument in paintEvent. A red rising tone
        // loads "icon_trend_legend_r_r_32x15.svg"; the first letter is the direction, the second
        // the tone.
        const EnZRTrendTone tone = ZRTrendColor::toneOf(m_scheme, i == 0 ? kZRTrendUp : kZRTrendDown);
        const QString name = QStringLiteral("icon_trend_legend_") + QLatin1Char(i == 0 ? 'r' : 'f')
                             + QLatin1Char('_') + QLatin1Char(toneLetter(tone)) + QStringLiteral("_32x15.svg");
        m_legends[i] = zrpreview::loadImage(name);
    }
}

void ZRTrendColorSchemeCard::paintRow(QPainter &painter, const QRect &row, EnZRTrend trend, int icon)
{
    // Without a valid picture its 32 pixels stay blank and the chip keeps its place: 32 + a gap of
    // 3 + 47 makes the row's 82.
    if (m_legends[icon] && m_legends[icon]->isValid())
        m_legends[icon]->render(&painter, QRectF(row.left(), row.top(), 32, 15), FWidgetState::Normal);
    const ZRTrendPalette palette = ZRTrendColor::paletteOf(m_scheme, trend);
    const QRectF chip(row.left() + 35, row.top(), 47, 15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ZRTokenColor(QLatin1String(palette.backgroundToken)).value());
    painter.drawRoundedRect(chip, 2, 2);

    QFont f = font();
    f.setFamilies({QStringLiteral("MiNum"), QStringLiteral("Microsoft YaHei")});
    f.setPixelSize(9);
    f.setWeight(QFont::Normal);
    painter.setFont(f);
    painter.setPen(ZRTokenColor(QLatin1String(palette.textToken)).value());
    painter.drawText(chip.adjusted(3, 2, -3, -1), Qt::AlignCenter,
                     trend == kZRTrendUp ? QStringLiteral("+8.66%") : QStringLiteral("-8.66%"));
}

void ZRTrendColorSchemeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 wide and centred on the path, so the inset of 1 keeps the whole stroke inside
    // the widget.
    painter.setPen(QPen(ZRTokenColor(QLatin1String(m_selected ? "ct-line-selected" : "ct-line-list")).value(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    paintRow(painter, kRisingRow, kZRTrendUp, 0);
    paintRow(painter, kFallingRow, kZRTrendDown, 1);
}

void ZRTrendColorSchemeCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the card and released outside doesn't activate it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated(m_scheme);
    QWidget::mouseReleaseEvent(event);
}

void ZRTrendColorSchemeCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        // During the skin clear pass the loaded pictures are kept; a style change outside it loads
        // them again.
        if (!ZRThemeManager::inSkinClearPass())
            loadSparkAssets();
        update();
    }
    QWidget::changeEvent(event);
}
