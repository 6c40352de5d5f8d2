/*
 * Paints a filled rounded shape with a text and places a child icon widget in front of that text.
 * The text, the presence of an icon and the width feed contentLeft, from which both the icon
 * rectangle and the text start are derived, so the two stay centred as one group. Changes to that
 * group go through relayout, which moves the child; the text position is worked out while
 * painting. Fill and text colours are held as token names and resolved at paint time.
 */
#include "ZRStdUI/StdUI/ZRSlantActionButton.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ZRSlantActionButton::ZRSlantActionButton(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(260, 40);
    m_icon = new ZRSvgWidget(this);
    // Mouse events over the icon go to the button, which tests the release position itself.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setIconSize(20);
    m_icon->setIconColorToken(m_iconColorToken);
    m_icon->hide();
}

ZRSlantActionButton::~ZRSlantActionButton() = default;

void ZRSlantActionButton::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    relayout();
    update();
}

QString ZRSlantActionButton::text() const
{
    return m_text;
}

void ZRSlantActionButton::setFillToken(const QString &token)
{
    if (token.isEmpty() || token == m_fillToken)
        return;
    m_fillToken = token;
    update();
}

QString ZRSlantActionButton::fillToken() const
{
    return m_fillToken;
}

void ZRSlantActionButton::setTextColorToken(const QString &token)
{
    if (token.isEmpty() || token == m_textColorToken)
        return;
    m_textColorToken = token;
    update();
}

void ZRSlantActionButton::setIconColorToken(const QString &token)
{
    if (token.isEmpty() || token == m_iconColorToken)
        return;
    m_iconColorToken = token;
    m_icon->setIconColorToken(token);
    update();
}

void ZRSlantActionButton::setIconName(const QString &name)
{
    m_icon->setSvgName(name);
    m_hasIcon = !name.isEmpty();
    m_icon->setVisible(m_hasIcon);
    relayout();
    update();
}

bool ZRSlantActionButton::hasIcon() const
{
    return m_hasIcon;
}

QFont ZRSlantActionButton::textFont() const
{
    QFont f = font();
    f.setPixelSize(16);
    return f;
}

int ZRSlantActionButton::contentLeft() const
{
    // 30 is the 20 pixel icon and a gap of 10. A 96 pixel text with an icon makes 126, so at width
    // 260 the group starts at (260 - 44 - 126) / 2 + 22 = 67, with the text at 97.
    const int content = QFontMetrics(textFont()).horizontalAdvance(m_text) + (hasIcon() ? 30 : 0);
    return (width() - 44 - content) / 2 + 22;
}

QRect ZRSlantActionButton::iconRect() const
{
    return hasIcon() ? QRect(contentLeft(), 10, 20, 20) : QRect();
}

int ZRSlantActionButton::textLeft() const
{
    return contentLeft() + (hasIcon() ? 30 : 0);
}

QSize ZRSlantActionButton::sizeHint() const
{
    return QSize(260, 40);
}

QSize ZRSlantActionButton::minimumSizeHint() const
{
    return QSize(260, 40);
}

void ZRSlantActionButton::relayout()
{
    m_icon->setGeometry(iconRect());
}

void ZRSlantActionButton::resizeEvent(QResizeEvent *event)
{
    relayout();
    QWidget::resizeEvent(event);
}

void ZRSlantActionButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another font changes the measured text width, so the icon has to move too; the enabled state
    // affects the fill alone and needs just a repaint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        relayout();
        update();
    } else if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void ZRSlantActionButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A press that is dragged off the button and let go outside does not click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

QColor ZRSlantActionButton::fillColor() const
{
    return ZRTokenColor(isEnabled() ? m_fillToken : QStringLiteral("ct-text-disable")).value();
}

void ZRSlantActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width() - 0.5;
    QPainterPath path;
    // The outline runs clockwise from the top left. arcTo takes the box of the whole circle, so
    // the 16 pixel boxes give corners of 8 and the 12 pixel box at the top left one of 6.
    path.moveTo(6.5, 4.5);
    path.lineTo(w - 8, 4.5);
    path.arcTo(QRectF(w - 16, 4.5, 16, 16), 90, -90);
    path.lineTo(w, 27.5);
    path.arcTo(QRectF(w - 16, 19.5, 16, 16), 0, -90);
    path.lineTo(8.5, 35.5);
    path.arcTo(QRectF(0.5, 19.5, 16, 16), 270, -90);
    path.lineTo(0.5, 10.5);
    path.arcTo(QRectF(0.5, 4.5, 12, 12), 180, -90);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, fillColor());

    const QFont f = textFont();
    const QFontMetrics metrics(f);
    painter.setFont(f);
    painter.setPen(ZRTokenColor(m_textColorToken).value());
    // drawText wants the baseline, hence the ascent. With ascent 15 and height 19 it lies at 15 +
    // 4 + 6 = 25.
    painter.drawText(QPoint(textLeft(), metrics.ascent() + 4 + (32 - metrics.height()) / 2), m_text);
}
