#include "ZRStdUI/StdUI/CZRNoticeButton.h"

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

CZRNoticeButton::CZRNoticeButton(bool primary, QWidget *parent)
    : ZRButton(parent)
    , m_primary(primary)
{
    setFont(zrPopupBodyFont(font()));
    setFixedHeight(28);
    setFocusPolicy(Qt::StrongFocus);
}

CZRNoticeButton::~CZRNoticeButton() = default;

void CZRNoticeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool active = underMouse() || isDown();
    if (m_primary) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(zrColorOf("ct-block-reverse"));
        painter.drawRoundedRect(shape, 8, 8);
        if (active) {
            painter.setBrush(zrColorOf("ct-special-neutral-btn-hover"));
            painter.drawRoundedRect(shape, 8, 8);
        }
    } else {
        painter.setPen(QPen(zrColorOf("ct-line-input"), 1));
        painter.setBrush(zrColorOf(isDown() ? "ct-block-pressed" : underMouse() ? "ct-block-hover" : "ct-block-tertiary"));
        painter.drawRoundedRect(shape, 8, 8);
    }
    painter.setPen(zrColorOf(m_primary ? "ct-special-neutral-btn-text" : "ct-text-h1"));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
