#include "ZRStdUI/StdUI/CZRQuestionButton.h"

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

CZRQuestionButton::CZRQuestionButton(bool primary, QWidget *parent)
    : ZRButton(parent)
    , m_primary(primary)
{
    setFont(zrPopupBodyFont(font()));
    setFixedHeight(28);
    setFocusPolicy(Qt::StrongFocus);
}

CZRQuestionButton::~CZRQuestionButton() = default;

void CZRQuestionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_primary) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(zrColorOf("ct-special-neutral-btn-bg"));
    } else {
        painter.setPen(QPen(zrColorOf("ct-line-separator"), 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(shape, 8, 8);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(zrColorOf(isDown() ? "ct-special-neutral-btn-pressed" : "ct-special-neutral-btn-hover"));
        painter.drawRoundedRect(shape, 8, 8);
    }
    painter.setPen(zrColorOf(m_primary ? "ct-special-neutral-btn-text" : "ct-text-h1"));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(zrColorOf("ct-line-selected"), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape.adjusted(2, 2, -2, -2), 6, 6);
    }
}
