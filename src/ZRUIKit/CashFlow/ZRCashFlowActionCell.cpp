/*
 * Shows one icon in a table cell and turns a left release on it into a clicked signal that carries
 * the row number last given to setRow. Hovering and releasing share one hit test, overIcon, so the
 * hand cursor and the click answer in the same area.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowActionCell.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

constexpr int kActionCellIconSize = 16;
constexpr int kActionCellLeft = 16;
// The icon answers a little around its edges.
constexpr int kActionCellSlop = 4;

} // namespace

ZRCashFlowActionCell::ZRCashFlowActionCell(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ZRSvgWidget(this))
{
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change on a plain hover.
    setMouseTracking(true);
    m_icon->setSvgName(QStringLiteral("icon_trade_details_16.svg"));
    m_icon->setIconSize(kActionCellIconSize);
    m_icon->setIconColorToken(QStringLiteral("ct-icon-h1"));
    m_icon->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kActionCellLeft, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addStretch();
}

ZRCashFlowActionCell::~ZRCashFlowActionCell() = default;

void ZRCashFlowActionCell::setIconVisible(bool visible)
{
    m_icon->setVisible(visible);
}

bool ZRCashFlowActionCell::overIcon(const QPoint &pos) const
{
    // A hidden icon keeps its geometry, so its visibility has to be checked as well. A 16 px wide
    // icon at x 16 answers from x 12 to 35.
    return m_icon->isVisibleTo(this)
           && m_icon->geometry()
                  .adjusted(-kActionCellSlop, -kActionCellSlop, kActionCellSlop, kActionCellSlop)
                  .contains(pos);
}

void ZRCashFlowActionCell::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(overIcon(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ZRCashFlowActionCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (overIcon(event->position().toPoint())) {
        event->accept();
        Q_EMIT clicked(m_row);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
