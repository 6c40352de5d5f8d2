/*
 * Paints a one-line message on a rounded, bordered background and sizes itself to the text.
 */
#include "ZRQuote/WatchList/Table/ZRReorderHint.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

ZRReorderHint::ZRReorderHint(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

ZRReorderHint::~ZRReorderHint() = default;

void ZRReorderHint::setMessage(const QString &message)
{
    m_message = message;
    resize(sizeHint());
    // Needed because a message of the same size causes no repaint through resize.
    update();
}

QSize ZRReorderHint::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text 100 wide and 16 high gives 120 by 28, leaving 10 at each side and 6 above and below.
    return {metrics.horizontalAdvance(m_message) + 20, metrics.height() + 12};
}

void ZRReorderHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(zrColorOf(QStringLiteral("style_skin_stdui_toast/border")), 1, Qt::SolidLine));
    painter.setBrush(zrColorOf(QStringLiteral("style_skin_stdui_toast/error_background")));
    // The half-pixel inset keeps the 1-pixel border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(zrColorOf(QStringLiteral("ct-text-h1")));
    painter.drawText(rect(), Qt::AlignCenter, m_message);
}
