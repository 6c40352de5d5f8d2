// ZRChartFrame: what the mouse drives apart from zoom and drag: the cross
// line through every pane, the context menu and the indicator panel.
#include "ZRUIKit/Chart/ZRChartFrame.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartIndicatorPopup.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartSettings.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"

#include <QPointer>
#include <QWindow>

#include <cmath>

namespace {

// Text ids rather than texts: they are looked up while the menu is being built, so each menu opens
// in the language in force at that moment.
constexpr uint kTextTrade = 30137;
constexpr uint kTextAdjustment = 30161;
constexpr uint kTextForward = 30158;
constexpr uint kTextBackward = 30159;
constexpr uint kTextNoAdjust = 30160;
// The trade item's value; the adjustment items carry their type.
constexpr int kTradeChoice = -1;
// Below the top bar's first row.
constexpr QPoint kPopupOffset(6, 36);

// One radio row of the adjustment submenu. The type travels as an int in data and
// chooseContextMenuItem casts it back, so no ZRAdjustType may have the value of kTradeChoice.
ZRMenuPopup::Item adjustItem(uint textId, ZRAdjustType type, ZRAdjustType current)
{
    ZRMenuPopup::Item item;
    item.text = IZRLang::tr(textId);
    item.leading = ZRMenuRow::kRadio;
    item.checked = type == current;
    item.data = int(type);
    return item;
}

} // namespace

// The trade item depends on the code and the adjustment submenu on the mode, since the time-share
// chart offers no adjustment. A code that cannot be traded, shown as time share, therefore yields
// an empty list.
QList<ZRMenuPopup::Item> ZRChartFrame::contextMenuItems() const
{
    QList<ZRMenuPopup::Item> items;
    if (zrCanTradeCode(m_code)) {
        ZRMenuPopup::Item trade;
        trade.text = IZRLang::tr(kTextTrade);
        trade.leading = ZRMenuRow::kIcon;
        trade.iconName = QStringLiteral("icon_trade_16.svg");
        trade.data = kTradeChoice;
        items.append(trade);
    }
    if (!m_timeShareMode) {
        ZRMenuPopup::Item adjust;
        adjust.text = IZRLang::tr(kTextAdjustment);
        adjust.leading = ZRMenuRow::kIcon;
        adjust.iconName = QStringLiteral("icon_chart_16.svg");
        adjust.children = {adjustItem(kTextForward, ZRAdjustType::Forward, m_adjustType),
                           adjustItem(kTextBackward, ZRAdjustType::Backward, m_adjustType),
                           adjustItem(kTextNoAdjust, ZRAdjustType::None, m_adjustType)};
        items.append(adjust);
    }
    return items;
}

void ZRChartFrame::showChartContextMenu(const QPoint &globalPos)
{
    const QList<ZRMenuPopup::Item> items = contextMenuItems();
    if (items.isEmpty())
        return;
    auto *menu = new ZRMenuPopup(this);
    // A new menu is built for each right click, so every one has to free itself on closing or they
    // would pile up under the frame.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::functionCaliber());
    // The code is captured by value when the menu opens. The chart may move to another security
    // while the menu is up, and chooseContextMenuItem compares the two.
    connect(menu, &ZRMenuPopup::itemChosen, this, [this, code = m_code](const QVariant &value) {
        chooseContextMenuItem(code, value);
    });
    menu->popupAt(globalPos, items);
}

void ZRChartFrame::chooseContextMenuItem(const QString &code, const QVariant &value)
{
    // A choice made for another security than the one now shown is dropped.
    if (code != m_code)
        return;
    const int choice = value.toInt();
    if (choice != kTradeChoice) {
        setAdjustType(ZRAdjustType(choice));
        return;
    }
    // Whether the code can be traded is asked again at the moment of the choice, not taken from
    // the menu's state.
    if (zrCanTradeCode(m_code))
        Q_EMIT tradeRequested(m_code);
}

void ZRChartFrame::connectContextMenuEvents(ZRChartView *view)
{
    connect(view, &ZRChartView::contextMenuRequested, this, &ZRChartFrame::showChartContextMenu);
}

// Pulls x onto the centre of the nearest bar if it lies within half a bar width. With bars 8 px
// wide and bar 10 at pixel 84, x = 87 becomes 84. Right of the last bar the index is clamped to
// that bar, the distance exceeds 4 px, and x stays free.
double ZRChartFrame::snapCrossXToBar(double x) const
{
    if (m_timeShareMode || !m_klineLayer || !m_timeAxis || m_klineLayer->bars().isEmpty())
        return x;
    const double v = m_timeAxis->valueAt(x);
    if (!std::isfinite(v))
        return x;
    // The list is known not to be empty here, so the upper bound is at least 0, as std::clamp
    // requires.
    const double last = double(m_klineLayer->bars().size() - 1);
    const double i = std::clamp(std::round(v), 0.0, last);
    const double p = m_timeAxis->pixelOf(i);
    return std::abs(x - p) <= m_timeAxis->barWidth() / 2 ? p : x;
}

void ZRChartFrame::connectCrossEvents(ZRChartView *view)
{
    // The pane is captured along with the slot because the scene position alone does not tell
    // which pane the mouse is in.
    connect(view, &ZRChartView::mouseMoveSignal, this,
            [this, view](QPointF scenePos) { moveCrossFrom(view, scenePos); });
    connect(view, &ZRChartView::mouseLeaveSignal, this, &ZRChartFrame::clearCrossAllViews);
}

// The panes share one horizontal axis, so the snapped x holds for all of them. The y belongs to
// the value axis of the pane under the mouse, so only that pane receives it; the others get the
// vertical position alone.
void ZRChartFrame::moveCrossFrom(ZRChartView *view, const QPointF &scenePos)
{
    const double x = snapCrossXToBar(scenePos.x());
    if (view == m_mainView)
        m_crossLayer->showCrossAt({x, scenePos.y()});
    else
        m_crossLayer->showVerticalAt(x);
    m_mainIndicatorLayer->setCrossX(x);
    if (view == m_subView)
        m_subLayer->setCrossPoint({x, scenePos.y()});
    else
        m_subLayer->setCrossX(x);
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes)) {
        if (pane.view == view)
            pane.layer->setCrossPoint({x, scenePos.y()});
        else
            pane.layer->setCrossX(x);
    }
    // In the strip itself the time label stays where it was.
    if (view != m_timeAxisView)
        m_timeAxisLayer->setCrossX(x);
}

void ZRChartFrame::clearCrossAllViews()
{
    m_crossLayer->hideCross();
    m_mainIndicatorLayer->clearCross();
    m_subLayer->clearCross();
    for (const ExtraSubPane &pane : std::as_const(m_extraSubPanes))
        pane.layer->clearCross();
    m_timeAxisLayer->clearCross();
}

void ZRChartFrame::openIndicatorPopup()
{
    // At most one panel exists. Deleting null is harmless, and the QPointer is null once a closed
    // panel has deleted itself.
    delete m_indicatorPopup.data();
    auto *popup = new ZRChartIndicatorPopup(this, nullptr);
    popup->refresh();
    // A top-level popup needs a transient parent on Wayland to be placed at all.
    popup->winId();
    // The window handle exists only after winId() has created the native window, and the parent
    // must be set before show(). Without a native window around the frame the panel opens with no
    // transient parent.
    if (QWindow *handle = popup->windowHandle(); handle && window()->windowHandle())
        handle->setTransientParent(window()->windowHandle());
    popup->move(m_topBar ? m_topBar->mapToGlobal(kPopupOffset) : mapToGlobal(QPoint(0, 0)));
    popup->show();
    popup->raise();
    m_indicatorPopup = popup;
}

ZRChartIndicatorPopup *ZRChartFrame::indicatorPopup() const
{
    return m_indicatorPopup.data();
}
