/*
 * Paints the submit button in full, without the widget style. The side and the enabled state
 * choose the colour tokens, and paintEvent looks them up on each run, so a change of side or trend
 * scheme needs no more than a repaint.
 */
#include "ZRUIKit/Order/CZROrderActionButton.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZROrderSideTrend.h"

#include <QPainter>

CZROrderActionButton::CZROrderActionButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(255, 32);
    setObjectName(QStringLiteral("zrOrderSubmitButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); },
                             this);
}

CZROrderActionButton::~CZROrderActionButton() = default;

void CZROrderActionButton::setSellMode(bool sell)
{
    m_sellMode = sell;
    update();
}

QString CZROrderActionButton::fillToken() const
{
    // Disabled outranks the side: buy and sell then share one fill.
    if (!isEnabled())
        return QStringLiteral("ct-text-disable");
    return QLatin1String(ZRTrendColor::blockTokenOf(zrOrderSideTrend(m_sellMode)));
}

void CZROrderActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(fillToken()));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);

    // The block tokens are tints in these skins: the caption takes the side's
    // text colour so it stays readable on them.
    const QColor textColor =
        zrColorOf(isEnabled() ? QString::fromLatin1(ZRTrendColor::colorTokenOf(zrOrderSideTrend(m_sellMode)))
                              : QStringLiteral("ct-text-anti"));
    painter.setPen(textColor);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        // Without clearing the brush the ring would be filled and cover the caption. The pen is
        // still the caption's colour, and a radius of 6 at an inset of 2 follows the block's
        // radius of 8.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect().adjusted(2, 2, -2, -2)), 6, 6);
    }
}
