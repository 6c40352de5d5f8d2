/*
 * Draws a placeholder for the loading page: child bones stand for tabs, header and rows, and
 * paintEvent adds a divider under the header. Setters only store their values while the widget is
 * hidden, because relayout returns early then; showEvent lays everything out from what was stored.
 * The bones form a pool whose first m_bonesInUse entries are in use, and hiding the widget empties
 * it.
 */
#include "ZRQuote/WatchList/Page/ZRWatchListSkeleton.h"

#include "ZRStdUI/StdUI/ZRSkeletonBone.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

ZRWatchListSkeleton::ZRWatchListSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

ZRWatchListSkeleton::~ZRWatchListSkeleton() = default;

void ZRWatchListSkeleton::setTopHeights(int tabRowHeight, int headerHeight)
{
    // Negative sizes count as zero, here and in the setters below, so the layout arithmetic starts
    // from non-negative values.
    tabRowHeight = std::max(tabRowHeight, 0);
    headerHeight = std::max(headerHeight, 0);
    if (tabRowHeight == m_tabRowHeight && headerHeight == m_headerHeight)
        return;
    m_tabRowHeight = tabRowHeight;
    m_headerHeight = headerHeight;
    relayout();
}

void ZRWatchListSkeleton::setSidePadding(int padding)
{
    padding = std::max(padding, 0);
    if (padding == m_sidePadding)
        return;
    m_sidePadding = padding;
    relayout();
}

void ZRWatchListSkeleton::setTrailingWidth(int width)
{
    width = std::max(width, 0);
    if (width == m_trailingWidth)
        return;
    m_trailingWidth = width;
    relayout();
}

void ZRWatchListSkeleton::setDividerInset(int inset)
{
    inset = std::max(inset, 0);
    if (inset == m_dividerInset)
        return;
    m_dividerInset = inset;
    // The inset affects the painted line alone, so a repaint is enough and the bones stay put.
    update();
}

void ZRWatchListSkeleton::setDisplayMode(int mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    relayout();
}

QList<ZRSkeletonBone *> ZRWatchListSkeleton::visibleBones() const
{
    return m_bones.mid(0, m_bonesInUse);
}

void ZRWatchListSkeleton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRWatchListSkeleton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void ZRWatchListSkeleton::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The page shows the skeleton only while a load runs; bones kept for
    // later would each hold their style and widget state for nothing.
    qDeleteAll(m_bones);
    m_bones.clear();
    m_bonesInUse = 0;
}

void ZRWatchListSkeleton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        m_dividerColor = QColor();
    QWidget::changeEvent(event);
}

ZRSkeletonBone *ZRWatchListSkeleton::takeBone(int x, int y, int width, int height)
{
    // The pool grows only when all its bones are taken, so a relayout reuses those from the last
    // pass.
    if (m_bonesInUse == m_bones.size())
        m_bones.append(new ZRSkeletonBone(this));
    ZRSkeletonBone *bone = m_bones.at(m_bonesInUse++);
    bone->setBoneSize(width, height);
    bone->setGeometry(x, y, width, height);
    // Needed because a child created under an already visible parent stays hidden until shown, and
    // a reused bone may have been hidden by an earlier pass.
    bone->show();
    return bone;
}

void ZRWatchListSkeleton::relayout()
{
    if (!isVisible())
        return;
    m_bonesInUse = 0;
    const int w = width();
    const int h = height();
    const int tabH = m_tabRowHeight;
    const int headH = m_headerHeight;
    const int pad = m_sidePadding;
    const int trail = m_trailingWidth;

    const int tabY = std::max((tabH - 24) / 2, 0);
    int x = 16;
    for (int boneWidth : {81, 67, 33, 33, 34}) {
        // Stops at the first tab that would come too near the trailing bone. With w = 240 and
        // trail = 24 the limit is 193: two bones end at 97 and 170, and the third would end at
        // 209.
        if (x + boneWidth > (w - trail) - 23)
            break;
        takeBone(x, tabY, boneWidth, 24);
        x += boneWidth + 6;
    }
    if (trail > 0 && (w - trail) - 15 > 15)
        takeBone((w - trail) - 15, tabY, trail, 24);
    if (w - 2 * pad > 0 && headH > 0) {
        const int half = (headH - 14) / 2;
        takeBone(pad, half > 0 ? tabH + half : tabH, std::min(w - 2 * pad, 38), 14);
    }
    if (h - tabH - headH > 0 && 2 * pad < w) {
        const int pitch = m_displayMode == 1 ? 32 : 48;
        // Only whole rows count, up to kMaxRows. With h = 500 and 70 taken by the top, 430 / 48
        // leaves 8 rows, or 430 / 32 leaves 13 in mode 1.
        const int rows = std::min((h - tabH - headH) / pitch, kMaxRows);
        // Bone widths are shares of the padded width, g being about a fifth of f and at least 1.
        // With w = 400 and pad = 16, f is 132 and g is 26.
        const int f = (w - 2 * pad) * 36 / 100;
        const int g = std::max((w - 2 * pad) * 36 / 500, 1);
        for (int i = 0; i < rows; ++i) {
            const int t = tabH + headH + i * pitch;
            if (m_displayMode == 1) {
                takeBone(pad, t + 8, f, 16);
                takeBone(w - pad - f, t + 8, f, 16);
            } else {
                takeBone(pad, t + 6, f, 16);
                takeBone(pad, t + 26, f, 16);
                takeBone(w - pad - f, t + 6, f, 16);
                takeBone(w - pad - g, t + 26, g, 16);
            }
        }
    }
    // Surplus bones are hidden and kept, ready for the next pass that needs more.
    for (int i = m_bonesInUse; i < m_bones.size(); ++i)
        m_bones.at(i)->hide();
    update();
}

void ZRWatchListSkeleton::paintEvent(QPaintEvent *)
{
    const int lineWidth = width() - 2 * m_dividerInset;
    if (m_headerHeight <= 0 || lineWidth <= 0)
        return;
    if (!m_dividerColor.isValid())
        m_dividerColor = zrColorOf(QStringLiteral("ct-line-list"));
    QPainter painter(this);
    // The line takes the header's last pixel row: heights of 36 and 34 put it at y = 69, just
    // above the first row.
    painter.fillRect(QRect(m_dividerInset, m_tabRowHeight + m_headerHeight - 1, lineWidth, 1), m_dividerColor);
}
