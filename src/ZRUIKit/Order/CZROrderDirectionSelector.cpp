/*
 * Draws buy and sell as two overlapping shapes and turns clicks and keys into the
 * directionSelected signal. Input does not change the selection here: the signal only asks, and
 * the look switches once setSellSelected is called. The shapes hold their colour tokens, so a
 * change of side, trend scheme, style or enabled state goes through refreshIconColors before the
 * repaint, while text colours are looked up during painting.
 */
#include "ZRUIKit/Order/CZROrderDirectionSelector.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZROrderSideTrend.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The shapes overlap by 5 px; a release from the middle on picks the sell side.
constexpr double kSellHalfFromX = 127.5;
// Buy covers x from 0 to 130 and sell from 125 to 255, so 127.5 is the middle of both the overlap
// and the widget. These rectangles, the split and the fixed size of 255 by 40 have to change
// together.
const QRectF kBuyShapeRect(0, 4, 130, 32);
const QRectF kSellShapeRect(125, 4, 130, 32);
const QRect kBuyLabelRect(22, 4, 85, 32);
const QRect kSellLabelRect(147, 4, 86, 32);

} // namespace

CZROrderDirectionSelector::CZROrderDirectionSelector(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(255, 40);
    setObjectName(QStringLiteral("zrOrderDirectionSelector"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_buyShape.add(ZRThemeManager::resolveSvgIcon(QStringLiteral("order_direction_buy_130.svg")),
                   FSvgIconSize::SizeLarge);
    m_sellShape.add(ZRThemeManager::resolveSvgIcon(QStringLiteral("order_direction_sell_130.svg")),
                    FSvgIconSize::SizeLarge);
    refreshIconColors();
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                 refreshIconColors();
                                 update();
                             },
                             this);
}

CZROrderDirectionSelector::~CZROrderDirectionSelector() = default;

void CZROrderDirectionSelector::setSellSelected(bool sell)
{
    // Set first, because selectedLabel and refreshIconColors both read it. No signal is sent, so a
    // handler of directionSelected can call this without a loop.
    m_sellSelected = sell;
    setAccessibleDescription(selectedLabel());
    refreshIconColors();
    update();
}

void CZROrderDirectionSelector::setLabels(const QString &buyLabel, const QString &sellLabel)
{
    m_buyLabel = buyLabel;
    m_sellLabel = sellLabel;
    setAccessibleName(buyLabel + QStringLiteral(" / ") + sellLabel);
    // The description repeats the selected side's label, so new labels have to renew it as well.
    setAccessibleDescription(selectedLabel());
    update();
}

QString CZROrderDirectionSelector::selectedLabel() const
{
    return m_sellSelected ? m_sellLabel : m_buyLabel;
}

void CZROrderDirectionSelector::refreshIconColors()
{
    const QString idle = QStringLiteral("ct-icon-block-card");
    // Only the selected side gets its trend token. The token is asked for on each call, which is
    // how a new trend scheme reaches the shapes.
    m_buyShape.setColorToken(m_sellSelected ? idle : QLatin1String(ZRTrendColor::iconTokenOf(zrOrderSideTrend(false))));
    m_sellShape.setColorToken(m_sellSelected ? QLatin1String(ZRTrendColor::iconTokenOf(zrOrderSideTrend(true))) : idle);
    m_buyShape.refreshRenderer();
    m_sellShape.refreshRenderer();
}

void CZROrderDirectionSelector::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A release outside the widget picks nothing, so a press can be dragged off to cancel it.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(at.toPoint())) {
        setFocus(Qt::MouseFocusReason);
        // Sent even when that side is already selected; x = 127 gives buy, 127.5 and above give
        // sell.
        Q_EMIT directionSelected(at.x() >= kSellHalfFromX);
    }
    QWidget::mouseReleaseEvent(event);
}

void CZROrderDirectionSelector::keyPressEvent(QKeyEvent *event)
{
    // Left and right name a side whatever is selected now, while space asks for the other one.
    switch (event->key()) {
    case Qt::Key_Left:
        event->accept();
        Q_EMIT directionSelected(false);
        return;
    case Qt::Key_Right:
        event->accept();
        Q_EMIT directionSelected(true);
        return;
    case Qt::Key_Space:
        event->accept();
        Q_EMIT directionSelected(!m_sellSelected);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CZROrderDirectionSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order matters: the sell shape covers the buy shape in the shared 5 px, and the labels go
    // on top of both.
    m_buyShape.render(&painter, kBuyShapeRect, FWidgetState::Normal);
    m_sellShape.render(&painter, kSellShapeRect, FWidgetState::Normal);
    painter.setFont(font());
    const QColor selected = zrColorOf(QStringLiteral("ct-text-anti"));
    const QColor other = zrColorOf(QStringLiteral("ct-text-h1"));
    painter.setPen(m_sellSelected ? other : selected);
    painter.drawText(kBuyLabelRect, Qt::AlignCenter, m_buyLabel);
    painter.setPen(m_sellSelected ? selected : other);
    painter.drawText(kSellLabelRect, Qt::AlignCenter, m_sellLabel);
}

void CZROrderDirectionSelector::changeEvent(QEvent *event)
{
    // A style change during the skin clear pass leaves the colours alone and goes only to QWidget;
    // a change of the enabled state refreshes them at any time.
    const bool restyled = event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass();
    if (event->type() == QEvent::EnabledChange || restyled) {
        refreshIconColors();
        update();
    }
    QWidget::changeEvent(event);
}
