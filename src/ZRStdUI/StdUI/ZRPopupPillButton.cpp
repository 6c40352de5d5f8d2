/*
 * Paints a button in layers from the tokens of its role: fill with frame, tint, text and, if the
 * palette asks for it, a focus ring.
 */
#include "ZRStdUI/StdUI/ZRPopupPillButton.h"

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

ZRPopupPillButton::ZRPopupPillButton(bool primary, const Palette &palette, QWidget *parent)
    : ZRButton(parent)
    , m_primary(primary)
    , m_palette(palette)
{
    setFont(zrPopupBodyFont(font()));
    setFixedHeight(28);
    setFocusPolicy(Qt::StrongFocus);
}

ZRPopupPillButton::~ZRPopupPillButton() = default;

void ZRPopupPillButton::paintEvent(QPaintEvent *)
{
    const Role &role = m_primary ? m_palette.primary : m_palette.secondary;
    // Index into the fill and overlay tokens; pressed wins over hover.
    const int look = isDown() ? 2 : underMouse() ? 1 : 0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the 1-pixel frame is centred on whole pixels and not cut off at the
    // edge.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(role.line ? QPen(zrColorOf(role.line), 1) : QPen(Qt::NoPen));
    painter.setBrush(role.fill[look] ? QBrush(zrColorOf(role.fill[look])) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(shape, 8, 8);
    if (role.overlay[look]) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(zrColorOf(role.overlay[look]));
        painter.drawRoundedRect(shape, 8, 8);
    }
    painter.setPen(zrColorOf(role.text));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (m_palette.focusRing && hasFocus()) {
        painter.setPen(QPen(zrColorOf("ct-line-selected"), 1));
        painter.setBrush(Qt::NoBrush);
        // Radius 6 at an inset of 2 keeps the ring's corners concentric with the outer radius of
        // 8.
        painter.drawRoundedRect(shape.adjusted(2, 2, -2, -2), 6, 6);
    }
}
