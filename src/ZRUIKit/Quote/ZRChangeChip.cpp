/*
 * Keeps a text and a trend and turns them into a picture in paintEvent, which looks up the trend's
 * colour on each paint. As no colour is stored, the theme and trend-colour messages need just a
 * repaint. The destructor ends these subscriptions, which are bound to this object.
 */
#include "ZRUIKit/Quote/ZRChangeChip.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kChipAlpha = 77; // 30 % of 255, rounded

} // namespace

ZRChangeChip::ZRChangeChip(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const auto repaint = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); };
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, repaint, this);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, repaint, this);
}

ZRChangeChip::~ZRChangeChip()
{
    IZRMessageDispatch::unBind(this);
}

void ZRChangeChip::setChange(const QString &text, EnZRTrend trend)
{
    // Normalised before the comparison, so repeating an out-of-range trend with the same text
    // causes no repaint.
    const EnZRTrend shown = uint8_t(trend) >= 3 ? kZRTrendFlat : trend;
    if (text == m_text && shown == m_trend)
        return;
    m_text = text;
    m_trend = shown;
    update();
}

QSize ZRChangeChip::sizeHint() const
{
    return QSize(62, 18);
}

QSize ZRChangeChip::minimumSizeHint() const
{
    return sizeHint();
}

void ZRChangeChip::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    const QColor colour = ZRTrendColor::colorOf(m_trend);
    QColor fill = colour;
    fill.setAlpha(kChipAlpha);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 2, 2);

    const QRect box(4, 1, qMax(0, width() - 8), qMax(0, height() - 2));
    const QFont font = zrNumberFont(12, 400);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, box.width());
    const QRect ink = metrics.tightBoundingRect(shown);
    const int t = ink.top();
    // QRect::bottom is the last row inside the rectangle, so one more gives the edge below the
    // ink.
    const int b = ink.bottom() + 1;
    // A text without ink, such as blanks, leaves the bare chip.
    if (b - t <= 0)
        return;
    painter.setFont(font);
    painter.setPen(colour);
    const int x = box.left() + (box.width() - metrics.horizontalAdvance(shown)) / 2;
    // With a height of 18 and ink from -9 to 0, the baseline is 9 / 2 + 9 = 13, so the ink starts
    // at row 4.
    const int baseline = (height() + t - b) / 2 - t;
    painter.drawText(QPoint(x, baseline), shown);
}
