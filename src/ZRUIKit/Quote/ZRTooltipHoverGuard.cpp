/*
 * Polls the cursor after watch() until the tooltip is gone or the cursor has left the anchor, then
 * stops itself. Each watch() call starts a new round with a new start position.
 */
#include "ZRUIKit/Quote/ZRTooltipHoverGuard.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QCursor>
#include <QWidget>

ZRTooltipHoverGuard::ZRTooltipHoverGuard(const QString &tag, std::function<QWidget *()> anchorProvider,
                                         std::function<void()> onDismiss, QObject *parent)
    : QObject(parent)
    , m_tag(tag)
    , m_anchorProvider(std::move(anchorProvider))
    , m_onDismiss(std::move(onDismiss))
{
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &ZRTooltipHoverGuard::poll);
}

ZRTooltipHoverGuard::~ZRTooltipHoverGuard() = default;

void ZRTooltipHoverGuard::watch(QObject *tooltip)
{
    m_tooltip = tooltip;
    m_startCursor = QCursor::pos();
    m_pollTimer.start();
}

void ZRTooltipHoverGuard::poll()
{
    // The guarded pointer turns null when the tooltip is deleted, which ends polling just as
    // hiding does.
    const auto *shown = qobject_cast<QWidget *>(m_tooltip.data());
    if (!shown || !shown->isVisible()) {
        m_pollTimer.stop();
        return;
    }
    const QPoint cursor = QCursor::pos();
    // A cursor still at its starting point never dismisses, even if it lies outside the anchor.
    if (cursor == m_startCursor)
        return;
    // Asked on each tick; a null or hidden anchor counts as left.
    QWidget *anchor = m_anchorProvider ? m_anchorProvider() : nullptr;
    if (anchor && anchor->isVisible() && anchor->rect().contains(anchor->mapFromGlobal(cursor)))
        return;
    // Stopped before the callback, so a watch() made inside it stays running.
    m_pollTimer.stop();
    ZRLOG_INFO(Quote, "[tooltip-guard] {} 光标已离开锚点但未收到收起事件，按位置收起 cursor=({},{})", m_tag, cursor.x(),
               cursor.y());
    if (m_onDismiss)
        m_onDismiss();
}
