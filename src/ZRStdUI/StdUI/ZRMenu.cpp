/*
 * Lays themed check boxes over a QMenu's own check marks. On show, the slot property is settled
 * first and then syncCheckIndicators places child check boxes over the checkable actions; resizes
 * and action events repeat the placement while the menu is visible. paintEvent fills the area of
 * the native mark, and the child boxes appear on top of that fill. Clicks and keys stay with the
 * menu, so the boxes only mirror the state of the actions.
 */
#include "ZRStdUI/StdUI/ZRMenu.h"

#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QMetaEnum>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr char kNoSlotProperty[] = "zrNoSlot";
constexpr int kIndicatorSize = 16;

// Shared by paintEvent and syncCheckIndicators so that the fill and the box cover the same square.
// A row at (0, 0) with height 32 has its centre at y = 15, which gives a 16 px square at (8, 7).
QRect indicatorRect(const QRect &action)
{
    return {action.left() + 8, action.center().y() - 8, kIndicatorSize, kIndicatorSize};
}

bool isCheckAction(const QAction *action)
{
    return action && !action->isSeparator() && action->isCheckable();
}

} // namespace

ZRMenu::ZRMenu(QWidget *parent)
    : QMenu(parent)
{
    // The rounded border's corners show what lies under the menu, not the
    // window's own (light) background; an opaque window draws a square one.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    if (!zrcomposition::useTranslucentBackground(this))
        setProperty("zrSquare", true);
}

ZRMenu::~ZRMenu() = default;

void ZRMenu::setZrStyle(ZRMenuStyle style)
{
    m_style = style;
}

ZRMenu::ZRMenuStyle ZRMenu::zrStyle() const
{
    return m_style;
}

QString ZRMenu::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRMenuStyle>().valueToKey(m_style));
}

// An unset property reads as false. The first call therefore re-polishes a menu without checkable
// actions (false to true) and leaves one with them alone. An empty menu counts as having none.
void ZRMenu::applySlotPolicy(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    const bool noSlot = std::none_of(actions.cbegin(), actions.cend(), isCheckAction);
    const bool previous = menu->property(kNoSlotProperty).toBool();
    menu->setProperty(kNoSlotProperty, noSlot);
    if (noSlot == previous)
        return;
    menu->style()->unpolish(menu);
    menu->style()->polish(menu);
}

void ZRMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    // Before the indicators are placed, because a re-polish can change the action rectangles they
    // are placed by.
    applySlotPolicy(this);
    syncCheckIndicators();
}

void ZRMenu::paintEvent(QPaintEvent *event)
{
    // The base class draws the check marks first; the fill must come after it to hide them.
    QMenu::paintEvent(event);
    ZRTokenColor prominent(QStringLiteral("ct-block-prominent"));
    ZRTokenColor selected(QStringLiteral("ct-block-selected"));
    QPainter painter(this);
    const QAction *active = activeAction();
    for (QAction *action : actions()) {
        if (!isCheckAction(action) || !action->isChecked())
            continue;
        const QRect geometry = actionGeometry(action);
        if (!geometry.isValid())
            continue;
        // The fill has to match the row's background, which differs for the active action.
        const QColor cover = action == active ? selected.value() : prominent.value();
        if (cover.isValid())
            painter.fillRect(indicatorRect(geometry), cover);
    }
}

// Qt also sends this event when an action's checked state changes, which is how a box follows a
// toggle in an open menu. A hidden menu can wait, as showEvent synchronises anyway.
void ZRMenu::actionEvent(QActionEvent *event)
{
    QMenu::actionEvent(event);
    if (isVisible())
        syncCheckIndicators();
}

void ZRMenu::resizeEvent(QResizeEvent *event)
{
    QMenu::resizeEvent(event);
    if (isVisible())
        syncCheckIndicators();
}

// Boxes are pooled and bound to actions by position, not permanently. If three checkable actions
// become one, the first box is reused and the other two are hidden until needed again. State,
// geometry and visibility are set only when they differ, which avoids needless repaints.
void ZRMenu::syncCheckIndicators()
{
    int kept = 0;
    for (QAction *action : actions()) {
        if (!isCheckAction(action))
            continue;
        const QRect geometry = actionGeometry(action);
        if (!geometry.isValid())
            continue;
        if (kept == m_indicators.size()) {
            auto *indicator = new ZRCheckBox(this);
            // Lets clicks through to the menu, which then triggers the action; the box itself must
            // not toggle.
            indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
            indicator->setFocusPolicy(Qt::NoFocus);
            indicator->setFixedSize(kIndicatorSize, kIndicatorSize);
            // Once, over the menu's own children: a raise per sync would reorder
            // the children and schedule another paint.
            indicator->raise();
            m_indicators.append(indicator);
        }
        ZRCheckBox *indicator = m_indicators.at(kept++);
        if (indicator->isChecked() != action->isChecked())
            indicator->setChecked(action->isChecked());
        const QRect rect = indicatorRect(geometry);
        if (indicator->geometry() != rect)
            indicator->setGeometry(rect);
        if (indicator->isHidden())
            indicator->show();
    }
    for (int i = kept; i < m_indicators.size(); ++i)
        m_indicators.at(i)->hide();
}
