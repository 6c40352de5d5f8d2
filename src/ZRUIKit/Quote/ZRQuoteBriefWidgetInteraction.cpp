// What the brief card does when the user points at or clicks its controls:
// its own tooltips, the expand control, the watch-list group menu, the
// metric hints with the market-value popup and the about buttons. Watch-list
// and market data change only through the signals.
#include "ZRUIKit/Quote/ZRQuoteBriefMarketCapPopup.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRTooltipHoverGuard.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kBriefNewGroupTitleTextId = 31052;
constexpr int kBriefNewGroupLabelTextId = 31053;

} // namespace

// Only widgets listed in m_tooltipTargets have their events handled as tooltip events; a filter
// installed without the list entry would just pass them through.
void ZRQuoteBriefWidget::installTooltip(QWidget *widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    m_tooltipTargets.append(widget);
}

bool ZRQuoteBriefWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize) {
        auditContentWidth();
    } else if (watched == m_attributes && event->type() == QEvent::Resize) {
        layoutAttributes();
    } else if (auto *target = qobject_cast<QWidget *>(watched); target && m_tooltipTargets.contains(target)) {
        // The tip was placed from the target's old global position, so a move hides it instead of
        // leaving it beside empty space.
        if (event->type() == QEvent::Move && m_tooltip->isVisible())
            m_tooltip->hide();
        // Of the handled events only QEvent::ToolTip yields true. Swallowing it keeps
        // QWidget::event from opening Qt's own tip on top of this one.
        if (handleTooltipEvent(target, event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ZRQuoteBriefWidget::handleTooltipEvent(QWidget *target, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (m_tooltipTarget == target && m_tooltip->isVisible())
            return false;
        m_tooltipTarget = target;
        // With a tip already up, moving to a neighbouring control switches the text at once; only
        // the first tip waits for the timer.
        if (m_tooltip->isVisible())
            showTooltipFor(target);
        else
            m_tooltipTimer->start();
        return false;
    case QEvent::Leave:
        if (m_tooltipTarget != target)
            return false;
        m_tooltipTimer->stop();
        // If the cursor has gone straight to another target the tip stays up, and that target's
        // Enter then moves it without the delay.
        if (tooltipTargetUnderCursor())
            return false;
        m_tooltip->hide();
        m_tooltipTarget = nullptr;
        return false;
    // A refresh can hide a control under the cursor, so hiding the current target also drops the
    // pending timer and the tip.
    case QEvent::Hide:
        if (m_tooltipTarget == target)
            dismissTooltip();
        return false;
    case QEvent::ToolTip:
        m_tooltipTarget = target;
        showTooltipFor(target);
        return true;
    // setBriefTip changes the text during a refresh; a visible tip is shown again with it, or
    // hidden by showTooltipFor when the new text is empty.
    case QEvent::ToolTipChange:
        if (m_tooltipTarget == target && m_tooltip->isVisible())
            showTooltipFor(target);
        return false;
    default:
        return false;
    }
}

// Stops the pending timer first, so a tip shown early through QEvent::ToolTip isn't shown a second
// time. A null or hidden target, or one with no text, hides the tip.
void ZRQuoteBriefWidget::showTooltipFor(QWidget *target)
{
    m_tooltipTimer->stop();
    if (!target || !target->isVisible() || target->toolTip().isEmpty()) {
        m_tooltip->hide();
        return;
    }
    m_tooltip->showAbove(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()), target->toolTip());
    if (auto *guard = findChild<ZRTooltipHoverGuard *>(QStringLiteral("zrQuoteBriefTooltipGuard"),
                                                       Qt::FindDirectChildrenOnly))
        guard->watch(m_tooltip);
}

void ZRQuoteBriefWidget::dismissTooltip()
{
    m_tooltipTimer->stop();
    m_tooltip->hide();
    m_tooltipTarget = nullptr;
}

// widgetAt returns the deepest widget, often a label or icon inside a target, so the walk goes up
// the parents until a listed one is met. It ends at the card or, outside it, at a top-level
// window.
QWidget *ZRQuoteBriefWidget::tooltipTargetUnderCursor() const
{
    for (QWidget *widget = QApplication::widgetAt(QCursor::pos()); widget && widget != this;
         widget = widget->parentWidget()) {
        if (m_tooltipTargets.contains(widget))
            return widget;
    }
    return nullptr;
}

// The flag flips before refresh, because refreshMetrics and the expand label read it, and the
// signal goes last so that listeners find the new state in place.
void ZRQuoteBriefWidget::toggleExpanded()
{
    m_expanded = !m_expanded;
    refresh();
    updateGeometry();
    Q_EMIT expandToggledByUser(m_expanded);
}

void ZRQuoteBriefWidget::showGroups()
{
    refresh();
    const ZRQuoteBriefSnapshot &s = m_snapshot;
    if (!s.watchListEnabled || s.saving || s.groups.isEmpty())
        return;
    // A single group needs no menu: with one group of id 7 the click emits groupRequested(7)
    // directly.
    if (s.groups.size() == 1) {
        Q_EMIT groupRequested(s.groups.first().id);
        return;
    }
    if (m_groupMenu)
        m_groupMenu->closeAll();
    QList<ZRMenuPopup::Item> items;
    items.reserve(s.groups.size());
    for (const ZRQuoteBriefGroup &group : s.groups) {
        ZRMenuPopup::Item item;
        item.text = group.name;
        item.leading = ZRMenuRow::kCheck;
        item.checkable = true;
        item.checked = group.checked;
        // The id is the item's key: itemToggled hands it back for groupRequested, and
        // syncGroupMenu uses it to find the row.
        item.data = QVariant(group.id);
        items.append(item);
    }
    auto *menu = new ZRMenuPopup(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::functionCaliber());
    connect(menu, &ZRMenuPopup::itemToggled, this,
            [this](const QVariant &value, bool) { Q_EMIT groupRequested(value.toInt()); });
    m_groupMenu = menu;
    menu->popupUnder(m_favoriteButton, items, ZRMenuPopup::kRight, 0);
}

// Only check marks are updated here. Rows come from showGroups, so a group added or renamed while
// the menu is open appears at the next opening. During a save the marks stay as they are.
void ZRQuoteBriefWidget::syncGroupMenu()
{
    if (!m_groupMenu)
        return;
    if (!m_snapshot.watchListEnabled) {
        m_groupMenu->closeAll();
        return;
    }
    if (m_snapshot.saving)
        return;
    for (const ZRQuoteBriefGroup &group : std::as_const(m_snapshot.groups))
        m_groupMenu->setItemChecked(QVariant(group.id), group.checked);
}

void ZRQuoteBriefWidget::createGroup()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, IZRLang::tr(kBriefNewGroupTitleTextId),
                                               IZRLang::tr(kBriefNewGroupLabelTextId), QLineEdit::Normal, QString(),
                                               &accepted)
                             .trimmed();
    // Trimming comes before the test, so "  Tech " is reported as "Tech" and a name of blanks
    // alone is dropped.
    if (accepted && !name.isEmpty())
        Q_EMIT createGroupRequested(name);
}

void ZRQuoteBriefWidget::onMetricHint(QPushButton *button)
{
    // refreshMetrics stores the kind on the button, so one button serves whichever metric its cell
    // currently shows.
    const int kind = button->property("zrHintKind").toInt();
    if (kind == kZRBriefHintNone)
        return;
    if (kind == kZRBriefHintMarketCap)
        toggleMarketCap(button);
    Q_EMIT metricHintClicked(static_cast<EnZRBriefHint>(kind));
}

void ZRQuoteBriefWidget::toggleMarketCap(QWidget *anchor)
{
    // With no rows the popup stays closed, yet onMetricHint still emits its signal.
    if (m_snapshot.marketCapRows.isEmpty())
        return;
    if (!m_marketCapPopup)
        m_marketCapPopup = own(new ZRQuoteBriefMarketCapPopup(this));
    m_marketCapPopup->setRows(m_snapshot.marketCapRows);
    m_marketCapPopup->showFor(anchor);
}

QString ZRQuoteBriefWidget::aboutTitle(EnZRBriefAboutTarget target) const
{
    switch (target) {
    case kZRBriefAboutDualCounter:
        return m_snapshot.dualCounter.name;
    case kZRBriefAboutAdr:
        return m_snapshot.adr.title;
    case kZRBriefAboutAfterHours:
        return m_snapshot.afterHours.title;
    case kZRBriefAboutNight:
        return m_snapshot.night.title;
    }
    // Reached only by a value outside the enumerators above.
    return {};
}
