/*
 * Draws a rounded box with right-aligned text and keeps a small arrow widget at its right edge. A
 * new text changes the size hint and asks the layout for room, while painting shortens whatever
 * does not fit the width actually given. The placeholder flag affects the text colour alone.
 */
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kTriggerHeight = 24;
constexpr int kTriggerTextLeft = 8;
// Left padding, the arrow's cell and the gap before it.
constexpr int kTriggerChrome = 33;
// For a text 40 wide the hint is 73: the text area starts at 8 and is 73 - 32 = 41 wide, ending at
// 49. The arrow starts at 73 - 18 = 55, which leaves a gap of 6.
constexpr int kTriggerTextTrail = 32;
constexpr int kTriggerArrowSize = 8;
constexpr int kTriggerArrowRight = 18;
constexpr qreal kTriggerRadius = 8;

} // namespace

ZRPositionFilterTrigger::ZRPositionFilterTrigger(QWidget *parent)
    : QWidget(parent)
    , m_arrow(new ZRSvgWidget(this))
{
    QFont f = font();
    f.setFamilies({QStringLiteral("Microsoft YaHei")});
    f.setPixelSize(12);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    m_arrow->setSvgName(QStringLiteral("icon_arrow_down_f_8.svg"));
    m_arrow->setIconColorToken(QStringLiteral("ct-icon-h1"));
    m_arrow->setIconSize(kTriggerArrowSize);
    // Without this the arrow would take the mouse events over it, and a click there would not
    // reach the trigger.
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
}

ZRPositionFilterTrigger::~ZRPositionFilterTrigger() = default;

void ZRPositionFilterTrigger::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ZRPositionFilterTrigger::setPlaceholder(bool placeholder)
{
    if (m_placeholder == placeholder)
        return;
    m_placeholder = placeholder;
    update();
}

QSize ZRPositionFilterTrigger::sizeHint() const
{
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(m_text);
    return {int(std::ceil(advance)) + kTriggerChrome, kTriggerHeight};
}

void ZRPositionFilterTrigger::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(zrColorOf(QStringLiteral("ct-line-input")), 1));
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-prominent")));
    // Half a pixel of inset centres the one-pixel pen on whole pixels, so the border is neither
    // blurred nor cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTriggerRadius, kTriggerRadius);

    const QRect textRect(kTriggerTextLeft, 0, width() - kTriggerTextTrail, height());
    // At a width of 32 or less only the box is painted.
    if (textRect.width() <= 0)
        return;
    painter.setFont(font());
    painter.setPen(zrColorOf(m_placeholder ? QStringLiteral("ct-text-h3") : QStringLiteral("ct-text-h1")));
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width() + 1);
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, shown);
}

void ZRPositionFilterTrigger::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_arrow->setGeometry(width() - kTriggerArrowRight, (height() - kTriggerArrowSize) / 2, kTriggerArrowSize,
                         kTriggerArrowSize);
}

void ZRPositionFilterTrigger::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    // The position check lets a user drag off to call the click off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
