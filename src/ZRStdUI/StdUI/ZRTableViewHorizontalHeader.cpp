/*
 * Lays out and paints a horizontal header whose first visual sections stay in place while the
 * others scroll beneath them. The width of that strip is summed on demand and cached; moves,
 * resizes near it, resets and model changes clear the cache, and positions, hit tests and painting
 * build on it. paintEvent clips each section to the strip or to the area beside it, then
 * drawSection fills it and leaves the content to a section delegate or draws the title and sort
 * arrows. Settings per section are kept by logical index and fall back to the header style or a
 * default. Arrow icons are built on first use and dropped when the widget style changes.
 */
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/ZRHeaderSectionDelegate.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRIconTokens.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kFallbackFontPx = 12;
// The box the arrow is drawn into, in pixels. drawSection places it with literal offsets that go
// with this size: 5 is half the height.
constexpr int kArrowWidth = 6;
constexpr int kArrowHeight = 10;

} // namespace

ZRTableViewHorizontalHeader::ZRTableViewHorizontalHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
    setSectionsMovable(true);
    setAttribute(Qt::WA_Hover);
    // The slot takes just the first argument of the signal, the logical index.
    connect(this, &QHeaderView::sectionResized, this, &ZRTableViewHorizontalHeader::onSectionResized);
    // A section dragged across the frozen boundary changes which sections are frozen.
    connect(this, &QHeaderView::sectionMoved, this, &ZRTableViewHorizontalHeader::clearFrozenWidth);
}

ZRTableViewHorizontalHeader::~ZRTableViewHorizontalHeader() = default;

void ZRTableViewHorizontalHeader::clearFrozenWidth()
{
    // Zero stands for "not known", so the next frozenColumnsWidth call sums again.
    m_frozenWidth = 0;
}

void ZRTableViewHorizontalHeader::onSectionResized(int logicalIndex)
{
    // Visual positions decide, as frozen sections are the first on screen. With 2 frozen, a resize
    // at visual 0, 1 or 2 clears the cache; for 2, the first scrolling section, this costs one
    // needless sum but changes no result. Later sections leave the cache alone.
    if (logicalIndex >= 0 && visualIndex(logicalIndex) <= frozenColumnCount())
        clearFrozenWidth();
}

void ZRTableViewHorizontalHeader::setFrozenColumnCount(int count)
{
    count = std::max(count, 0);
    if (count == m_frozenColumnCount)
        return;
    clearFrozenWidth();
    // Both the cache and the count are settled before the signal goes out, so a receiver asking
    // for the width gets the new one. The signal carries the requested number, which may exceed
    // the sections present.
    m_frozenColumnCount = count;
    Q_EMIT frozenColumnCountChanged(m_frozenColumnCount);
    doItemsLayout();
    viewport()->update();
    if (QWidget *p = parentWidget())
        p->update();
}

int ZRTableViewHorizontalHeader::frozenColumnCount() const
{
    // The stored wish is capped only on reading: 3 set on an empty header reads 0, and 3 once
    // enough sections exist.
    return std::min(m_frozenColumnCount, count());
}

int ZRTableViewHorizontalHeader::frozenColumnsWidth() const
{
    // A strip that really has width 0 is summed on each call, as 0 can't be told from "not known".
    if (m_frozenWidth > 0)
        return m_frozenWidth;
    int width = 0;
    const int frozen = frozenColumnCount();
    for (int visual = 0; visual < frozen; ++visual) {
        const int logical = logicalIndex(visual);
        // Hidden sections use up a frozen place but add no width: sections of 100, 80 (hidden) and
        // 60 give 160.
        if (!isSectionHidden(logical))
            width += sectionSize(logical);
    }
    m_frozenWidth = width;
    return width;
}

bool ZRTableViewHorizontalHeader::isFrozenSection(int logicalIndex) const
{
    // A column is frozen by where it stands, not by its logical number: with 2 frozen, logical
    // column 5 dragged to the front becomes frozen.
    return visualIndex(logicalIndex) < frozenColumnCount();
}

int ZRTableViewHorizontalHeader::lastVisibleFrozenSectionVisualIndex() const
{
    // Goes backwards so that hidden sections at the strip's end are passed over; -1 means that no
    // frozen section is visible.
    for (int visual = frozenColumnCount() - 1; visual >= 0; --visual) {
        if (!isSectionHidden(logicalIndex(visual)))
            return visual;
    }
    return -1;
}

int ZRTableViewHorizontalHeader::lastVisibleFrozenSectionLogicalIndex() const
{
    const int visual = lastVisibleFrozenSectionVisualIndex();
    return visual < 0 ? -1 : logicalIndex(visual);
}

void ZRTableViewHorizontalHeader::setFrozenDividerScrollOnly(bool scrollOnly)
{
    if (scrollOnly == m_frozenDividerScrollOnly)
        return;
    m_frozenDividerScrollOnly = scrollOnly;
    viewport()->update();
}

bool ZRTableViewHorizontalHeader::frozenDividerScrollOnly() const
{
    return m_frozenDividerScrollOnly;
}

void ZRTableViewHorizontalHeader::updateFrozenSection(int changed)
{
    if (changed != 0 && frozenColumnsWidth() > 0)
        viewport()->update();
}

void ZRTableViewHorizontalHeader::modelDataChanged()
{
    clearFrozenWidth();
}

// Turns a section's unscrolled start into viewport x. With a strip of 150 px and an offset of 100,
// a section at 90 stays at 90, while one at 150 goes to 50, under the strip, where paintEvent
// clips it. Unknown sections give a negative value.
int ZRTableViewHorizontalHeader::sectionViewportPosition(int logicalIndex) const
{
    if (logicalIndex >= count())
        return -1;
    const int position = sectionPosition(logicalIndex);
    if (position < 0)
        return position;
    // Mirrored from the right edge, with no frozen case: in a 500 px viewport without offset, the
    // first section of 100 px starts at 400.
    if (isRightToLeft())
        return viewport()->width() + offset() - position - sectionSize(logicalIndex);
    if (position < frozenColumnsWidth())
        return position;
    return position - offset();
}

int ZRTableViewHorizontalHeader::visualIndexAt(int position) const
{
    if (count() == 0)
        return -1;
    if (isRightToLeft())
        return QHeaderView::visualIndexAt(position);
    const int frozenWidth = frozenColumnsWidth();
    // Inside the strip the lookup uses unscrolled positions. With an offset of 100, the base
    // lookup at x 120 would search at 220 and find a section that is covered.
    if (position >= 0 && position < frozenWidth) {
        for (int visual = 0; visual < frozenColumnCount(); ++visual) {
            const int logical = logicalIndex(visual);
            if (isSectionHidden(logical))
                continue;
            const int start = sectionPosition(logical);
            if (position >= start && position < start + sectionSize(logical))
                return visual;
        }
        return -1;
    }
    const int visual = QHeaderView::visualIndexAt(position);
    // A frozen section scrolled under the frozen area is not what is drawn there.
    if (visual >= 0 && visual < frozenColumnCount())
        return -1;
    return visual;
}

bool ZRTableViewHorizontalHeader::testEmptyArea(int x) const
{
    for (int visual = count() - 1; visual >= 0; --visual) {
        const int logical = logicalIndex(visual);
        // The last visible section in visual order sets the edge of the content; hidden ones
        // behind it are passed over. If none is visible, any x above 0 is empty.
        if (!isSectionHidden(logical))
            return x > sectionViewportPosition(logical) + sectionSize(logical);
    }
    return x > 0;
}

QStyleOptionViewItem::ViewItemPosition ZRTableViewHorizontalHeader::viewItemPosition(int logicalIndex) const
{
    if (isSectionHidden(logicalIndex))
        return QStyleOptionViewItem::Invalid;
    if (count() == 1)
        return QStyleOptionViewItem::OnlyOne;
    // Hidden sections keep their place in the count, so with visual 0 hidden, visual 1 is Middle,
    // not Beginning.
    const int visual = visualIndex(logicalIndex);
    if (visual == 0)
        return QStyleOptionViewItem::Beginning;
    if (visual == count() - 1)
        return QStyleOptionViewItem::End;
    return QStyleOptionViewItem::Middle;
}

void ZRTableViewHorizontalHeader::setContentInsetH(int inset)
{
    inset = std::max(inset, 0);
    if (inset == m_contentInsetH)
        return;
    // Only a clip for the sections at both sides in paintEvent; their positions, the background
    // and the borders don't depend on it.
    m_contentInsetH = inset;
    viewport()->update();
}

int ZRTableViewHorizontalHeader::contentInsetH() const
{
    return m_contentInsetH;
}

int ZRTableViewHorizontalHeader::resizeSectionVisualIndex() const
{
    return -1;
}

QSize ZRTableViewHorizontalHeader::sizeHint() const
{
    QSize hint = QHeaderView::sizeHint();
    // A height in the style wins outright. Otherwise the hint has room for the padding and one
    // text line but never drops below the base hint: padding 6 and 6 with a 16 px line gives 28
    // over a base of 24.
    if (m_style.height > 0) {
        hint.setHeight(m_style.height);
        return hint;
    }
    const int lineHeight = QFontMetrics(headerFont()).height();
    hint.setHeight(std::max(hint.height(), m_style.padding.top() + m_style.padding.bottom() + lineHeight));
    return hint;
}

void ZRTableViewHorizontalHeader::setHeaderStyle(const ZRHeaderStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    if (m_style.height > 0) {
        setFixedHeight(m_style.height);
    } else {
        // setFixedHeight pinned both limits, so going back to automatic height has to release
        // both, or the header would keep the old height.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // Tells the layout system that the size hint may have changed.
    updateGeometry();
    viewport()->update();
}

ZRHeaderStyle ZRTableViewHorizontalHeader::headerStyle() const
{
    return m_style;
}

// Serves sizeHint and painting alike, so the text is measured with the font it is drawn in. An
// empty or unknown size token leaves the fallback pixel size.
QFont ZRTableViewHorizontalHeader::headerFont() const
{
    QFont f = font();
    int px = kFallbackFontPx;
    if (!m_style.fontSizeToken.isEmpty()) {
        const ZRFontTokenLoader &tokens = ZRFontTokenLoader::instance();
        if (const ZRFontTokenLoader::FontToken *token = tokens.token(m_style.fontSizeToken))
            px = token->fontSize;
        else if (tokens.tokenCount() > 0 && m_warnedFontToken != m_style.fontSizeToken) {
            // Once per token, not on every paint.
            m_warnedFontToken = m_style.fontSizeToken;
            ZRLOG_WARN(StdUI, "[ZRTableViewHorizontalHeader] 字号 token 不存在 name='{}'，回退 {}px",
                       m_style.fontSizeToken, kFallbackFontPx);
        }
    }
    f.setPixelSize(px);
    return f;
}

void ZRTableViewHorizontalHeader::setSectionGridVisible(bool visible)
{
    if (visible == m_sectionGridVisible)
        return;
    m_sectionGridVisible = visible;
    viewport()->update();
}

bool ZRTableViewHorizontalHeader::sectionGridVisible() const
{
    return m_sectionGridVisible;
}

void ZRTableViewHorizontalHeader::setTopBorderVisible(bool visible)
{
    if (visible == m_topBorderVisible)
        return;
    m_topBorderVisible = visible;
    viewport()->update();
}

void ZRTableViewHorizontalHeader::setTopBorderPersistentVisible(bool visible)
{
    if (visible == m_topBorderPersistentVisible)
        return;
    m_topBorderPersistentVisible = visible;
    viewport()->update();
}

bool ZRTableViewHorizontalHeader::topBorderVisible() const
{
    // Either flag is enough, so setTopBorderVisible(false) leaves the line in place while the
    // persistent flag is set.
    return m_topBorderVisible || m_topBorderPersistentVisible;
}

bool ZRTableViewHorizontalHeader::topBorderPersistentVisible() const
{
    return m_topBorderPersistentVisible;
}

void ZRTableViewHorizontalHeader::setSectionAlignment(int logicalIndex, Qt::Alignment alignment)
{
    // Compares with the effective value, so asking for the default on a section without an entry
    // stores nothing.
    if (alignment == sectionAlignment(logicalIndex))
        return;
    m_alignments.insert(logicalIndex, alignment);
    viewport()->update();
}

Qt::Alignment ZRTableViewHorizontalHeader::sectionAlignment(int logicalIndex) const
{
    return m_alignments.value(logicalIndex, Qt::AlignLeft | Qt::AlignVCenter);
}

void ZRTableViewHorizontalHeader::setSectionPadding(int logicalIndex, const QMargins &padding)
{
    // A padding equal to the one in force is not stored. If the style has 8 and a section without
    // an entry is given 8, it goes on following the style and turns to 12 when the style does.
    if (padding == sectionPadding(logicalIndex))
        return;
    m_paddings.insert(logicalIndex, padding);
    viewport()->update();
}

void ZRTableViewHorizontalHeader::resetSectionPadding(int logicalIndex)
{
    // Repaints only if the section had a padding of its own; from then on the style's padding
    // applies to it.
    if (m_paddings.remove(logicalIndex) > 0)
        viewport()->update();
}

QMargins ZRTableViewHorizontalHeader::sectionPadding(int logicalIndex) const
{
    return m_paddings.value(logicalIndex, m_style.padding);
}

void ZRTableViewHorizontalHeader::setSectionMinimumSize(int logicalIndex, int size)
{
    // Only records the limit: no section is resized and nothing is repainted here. Negative sizes
    // become 0, and reset() drops all entries.
    m_minimumSizes.insert(logicalIndex, std::max(size, 0));
}

int ZRTableViewHorizontalHeader::sectionMinimumSize(int logicalIndex) const
{
    return m_minimumSizes.value(logicalIndex, minimumSectionSize());
}

void ZRTableViewHorizontalHeader::setSectionSortIndicatorVisible(int logicalIndex, bool visible)
{
    if (visible == sectionSortIndicatorVisible(logicalIndex))
        return;
    m_sortIndicatorVisible.insert(logicalIndex, visible);
    viewport()->update();
}

bool ZRTableViewHorizontalHeader::sectionSortIndicatorVisible(int logicalIndex) const
{
    // Sections show the indicator unless it was switched off for them.
    return m_sortIndicatorVisible.value(logicalIndex, true);
}

void ZRTableViewHorizontalHeader::setSectionDelegate(int logicalIndex, ZRHeaderSectionDelegate *delegate)
{
    if (delegate == sectionDelegate(logicalIndex))
        return;
    // Passing null brings back the header's own title and arrow drawing, because drawSection tests
    // for it.
    m_delegates.insert(logicalIndex, delegate);
    // A known section repaints alone. A delegate may also be set for an index that has no section
    // yet, which has no rectangle to repaint.
    if (logicalIndex >= 0 && logicalIndex < count())
        viewport()->update(QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height()));
    else
        viewport()->update();
}

ZRHeaderSectionDelegate *ZRTableViewHorizontalHeader::sectionDelegate(int logicalIndex) const
{
    return m_delegates.value(logicalIndex).data();
}

void ZRTableViewHorizontalHeader::setModel(QAbstractItemModel *newModel)
{
    if (newModel == model())
        return;
    QHeaderView::setModel(newModel);
    // Cleared after the base call, so that a width cached while the sections were being replaced
    // doesn't survive.
    clearFrozenWidth();
}

void ZRTableViewHorizontalHeader::reset()
{
    QHeaderView::reset();
    // Only the minimum sizes go with a reset; alignments, paddings, delegates and indicator flags
    // stay with their logical index.
    m_minimumSizes.clear();
    // The sections may have been rebuilt (or dropped) without a resize signal.
    clearFrozenWidth();
}

void ZRTableViewHorizontalHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        // The icons got their colour token when they were built, so the next paint builds them
        // anew.
        discardSortIcons();
        viewport()->update();
    }
    QHeaderView::changeEvent(event);
}

void ZRTableViewHorizontalHeader::paintEvent(QPaintEvent *event)
{
    if (count() == 0) {
        QHeaderView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QRect r = viewport()->rect();
    const int h = r.height();
    const int frozen = frozenColumnCount();
    if (!m_style.backgroundColor.isEmpty())
        painter.fillRect(r, zrColorOf(m_style.backgroundColor));
    const QColor border = zrColorOf(m_style.borderColor);
    if (m_style.borderVisible) {
        // The inset shortens the bottom line at both ends: 500 px wide with an inset of 20, it
        // covers x 20 to 479.
        const int inset = std::max(m_style.borderInsetH, 0);
        painter.fillRect(QRect(inset, h - 1, std::max(r.width() - 2 * inset, 0), 1), border);
    }
    const auto drawTopBorder = [&] {
        if (topBorderVisible())
            painter.fillRect(QRect(0, 0, r.width(), 1), border);
    };
    drawTopBorder();
    const QFont font = headerFont();
    painter.setFont(font);

    // Capped at the viewport: when the frozen sections fill it, the scrolling area has width 0,
    // its clips are empty and those sections are skipped.
    const int fw = std::min(frozenColumnsWidth(), r.width());
    const QRect content = r.adjusted(m_contentInsetH, 0, -m_contentInsetH, 0);
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        // The full rectangle is kept even if part of it is covered. Only the clip shrinks, so a
        // title doesn't shift in its cell while the section slides under the strip.
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), h);
        if (!section.intersects(event->rect()))
            continue;
        const bool isFrozen = frozen > 0 && visual < frozen;
        // Scrolling sections may paint only to the right of the strip: with fw 150, a section at
        // 100 to 219 shows from 150 on.
        const QRect area = isFrozen ? QRect(r.left(), 0, fw, h) : QRect(r.left() + fw, 0, r.width() - fw, h);
        const QRect clip = area & event->rect() & content;
        if (clip.isEmpty())
            continue;
        // Each section gets its own clip, and the restore also undoes pen, font or other changes
        // made by a delegate.
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        drawSection(&painter, section, logical, font);
        painter.restore();
    }
    // Section fills start at y 0 and cover the line drawn earlier, so it is drawn once more on
    // top. The bottom line needs no second pass, as the fills stop one pixel above it.
    drawTopBorder();
    // The divider sits on the strip's last pixel column. In scroll-only mode it appears once
    // something has moved under the strip, at an offset above 0.
    if (frozen > 0 && m_style.borderVisible && (!m_frozenDividerScrollOnly || offset() > 0)) {
        const int w = frozenColumnsWidth();
        painter.setPen(QPen(border, 1));
        painter.drawLine(w - 1, 0, w - 1, h - 1);
    }
}

void ZRTableViewHorizontalHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // paintEvent skips this entry and calls drawSection itself, so it works out the font once per
    // pass and not once per section.
    drawSection(painter, rect, logicalIndex, headerFont());
}

void ZRTableViewHorizontalHeader::drawSection(QPainter *painter, const QRect &rect, int logical,
                                              const QFont &font) const
{
    QRect fill = rect;
    // Leaves the last pixel row and column unfilled, which keeps the bottom border drawn by
    // paintEvent visible.
    if (m_style.borderVisible)
        fill.adjust(0, 0, -1, -1);
    if (!m_style.backgroundColor.isEmpty())
        painter->fillRect(fill, zrColorOf(m_style.backgroundColor));
    if (m_style.borderVisible && m_sectionGridVisible) {
        painter->setPen(QPen(zrColorOf(m_style.borderColor), 1));
        // Falls on the last filled column: in a section from x 0 to 99 the fill ends at 98 and the
        // line is at 98.
        painter->drawLine(rect.right() - 1, rect.top(), rect.right() - 1, rect.bottom() - 1);
    }
    const Qt::Alignment alignment = sectionAlignment(logical);
    // A delegate takes over all content above the background and grid line. It gets the whole
    // section rectangle and has to draw title and sort state itself.
    if (ZRHeaderSectionDelegate *delegate = sectionDelegate(logical)) {
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logical);
        option.rect = rect;
        option.textAlignment = alignment;
        delegate->paint(painter, option, this, logical);
        return;
    }
    painter->setFont(font);
    const QString title = model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    const bool indicator = sectionSortIndicatorVisible(logical);
    const SectionSortState state = sectionSortState(logical);
    const QMargins padding = sectionPadding(logical);
    if (m_style.contentStyle == 1) {
        drawDualToneContent(painter, rect, title, font, alignment, indicator, state, padding);
        return;
    }
    const bool arrow = indicator && state != SortNone;
    if (!title.isEmpty()) {
        QMargins p = padding;
        // Keeps the title clear of the arrow. In a section from x 0 to 99 the arrow starts at 85,
        // while a right padding of 20 ends the text at 79. Larger paddings are left as they are.
        if (arrow && p.right() < 20)
            p.setRight(20);
        painter->setPen(zrColorOf(m_style.textColor));
        painter->drawText(rect.marginsRemoved(p), int(alignment), title);
    }
    if (arrow) {
        if (ZRSvgIconRenderer *icon = sortIcon(state == SortAscending ? UpSingle : DownSingle))
            icon->render(painter, QRectF(rect.right() - 14, rect.center().y() - 5, kArrowWidth, kArrowHeight),
                         FWidgetState::Normal);
    }
}

void ZRTableViewHorizontalHeader::drawDualToneContent(QPainter *painter, const QRect &rect, const QString &title,
                                                      const QFont &font, Qt::Alignment alignment,
                                                      bool indicatorVisible, SectionSortState state,
                                                      const QMargins &padding) const
{
    const QRect c = rect.marginsRemoved(padding);
    const int tw = title.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(title);
    // Title and arrows are aligned as one block. The 10 is the 4 px gap plus the 6 px arrow, and
    // without a title only the arrow counts. For a 40 px title centred in 100 px, the block is 50
    // wide, the title starts at 25 and the icon at 69.
    const int contentWidth = tw + (indicatorVisible ? (tw > 0 ? 10 : kArrowWidth) : 0);
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    int x = c.left();
    if (horizontal == Qt::AlignRight)
        x = c.left() + c.width() - contentWidth;
    else if (horizontal == Qt::AlignHCenter)
        x = c.left() + (c.width() - contentWidth) / 2;
    if (tw > 0) {
        Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
        // An alignment with no vertical part is centred, matching the icon, which is centred in
        // any case.
        if (!vertical)
            vertical = Qt::AlignVCenter;
        painter->setPen(zrColorOf(m_style.textColor));
        // The horizontal alignment is already in x, so the text is drawn from the left of a box
        // exactly as wide as itself.
        painter->drawText(QRect(x, c.top(), tw, c.height()), int(vertical | Qt::AlignLeft), title);
    }
    if (!indicatorVisible)
        return;
    const QRectF iconRect(x + tw + (tw > 0 ? 4 : 0), c.top() + (c.height() - kArrowHeight) / 2, kArrowWidth,
                          kArrowHeight);
    painter->save();
    const bool up = state == SortAscending;
    const bool down = state == SortDescending;
    // Both icons go into the same rectangle. The one for the current order is drawn fully opaque
    // in its active colour, the other at half opacity; an unsorted section shows both faded. The
    // save and restore around them keep the opacity from reaching later drawing.
    if (ZRSvgIconRenderer *icon = sortIcon(up ? UpActive : UpInactive)) {
        painter->setOpacity(up ? 1.0 : 0.5);
        icon->render(painter, iconRect, FWidgetState::Normal);
    }
    if (ZRSvgIconRenderer *icon = sortIcon(down ? DownActive : DownInactive)) {
        painter->setOpacity(down ? 1.0 : 0.5);
        icon->render(painter, iconRect, FWidgetState::Normal);
    }
    painter->restore();
}

void ZRTableViewHorizontalHeader::ensureSortIcons() const
{
    if (m_sortIconsBuilt)
        return;
    static const QString up = QStringLiteral("icon_sort_indicator_up_6x10.svg");
    static const QString down = QStringLiteral("icon_sort_indicator_down_6x10.svg");
    // The entries must stay in the order of the icon enum, because sortIcon uses those values as
    // indexes into m_sortIcons.
    const struct
    {
        const QString &file;
        const QString &token;
    } table[SortIconCount] = {
        {up, kIconHighlightToken},   {up, kIconH2Token},   {up, kIconH1Token},
        {down, kIconHighlightToken}, {down, kIconH2Token}, {down, kIconH1Token},
    };
    for (int i = 0; i < SortIconCount; ++i) {
        // Recoloured from the token and drawn as vectors, no raster cache.
        auto icon = std::make_unique<ZRSvgIconRenderer>(false);
        icon->setColorToken(table[i].token);
        icon->add(ZRUiResUrlTranslator::instance().imageUrl(table[i].file), FSvgIconSize::Size8);
        m_sortIcons[i] = std::move(icon);
    }
    m_sortIconsBuilt = true;
}

void ZRTableViewHorizontalHeader::discardSortIcons() const
{
    // Destroys the renderers, so a pointer from sortIcon must not be kept beyond the current
    // paint.
    for (auto &icon : m_sortIcons)
        icon.reset();
    m_sortIconsBuilt = false;
}

ZRSvgIconRenderer *ZRTableViewHorizontalHeader::sortIcon(int icon) const
{
    // The range check comes first, so a bad number neither builds the icons nor reads outside the
    // array.
    if (icon < 0 || icon >= SortIconCount)
        return nullptr;
    ensureSortIcons();
    return m_sortIcons[icon].get();
}

ZRTableViewHorizontalHeader::SectionSortState ZRTableViewHorizontalHeader::sectionSortState(int logicalIndex) const
{
    // One section at most is sorted, the one the base header marks, and only while its indicator
    // is switched on.
    if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex)
        return SortNone;
    return sortIndicatorOrder() == Qt::AscendingOrder ? SortAscending : SortDescending;
}
