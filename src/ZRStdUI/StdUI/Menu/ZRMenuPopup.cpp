/*
 * Shows a popup menu whose rows are built from item records and reused from one opening to the
 * next. popupAt and popupUnder first run prepare, which fills and measures the rows, and then
 * place the window, since placement needs the panel size. A menu owns at most one sub-menu object,
 * refilled for whichever row is open, so a chain is a line of parent and m_sub links. The head of
 * that line holds the keyboard flag and the application-wide mouse filter for the whole chain.
 * Choices and toggles travel up the chain as signals that each level relays.
 */
#include "ZRMenuPopup.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZROverlayShadow.h"
#include "ZRStdUI/StdUI/ZRWidgetOf.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

// The panel: the only part of the translucent window that paints.
class ZRMenuPopup::Panel : public QWidget
{
public:
    explicit Panel(ZRMenuPopup *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setMouseTracking(true);
    }

    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QWidget::enterEvent(event);
        // A hovered panel gets the wider scroll thumb in paintPanel, hence the repaint here and on
        // leave.
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QWidget::leaveEvent(event);
        m_hovered = false;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_owner->paintPanel(painter, m_hovered);
    }

private:
    ZRMenuPopup *m_owner;
    bool m_hovered = false;
};

namespace {

int positive(int value)
{
    return std::max(0, value);
}

} // namespace

ZRMenuPopup::ZRMenuPopupStyle ZRMenuPopup::ZRMenuPopupStyle::functionCaliber()
{
    ZRMenuPopupStyle style;
    style.row.arrowIconName = QStringLiteral("icon_arrow_right_8.svg");
    return style;
}

ZRMenuPopup::ZRMenuPopupStyle ZRMenuPopup::ZRMenuPopupStyle::selectCaliber()
{
    ZRMenuPopupStyle style = functionCaliber();
    style.rowSpacing = 2;
    return style;
}

ZRMenuPopup::ZRMenuPopupStyle ZRMenuPopup::ZRMenuPopupStyle::accountCaliber()
{
    ZRMenuPopupStyle style = functionCaliber();
    // A fixed width above 0 replaces the measured one, yet the default maxWidth of 200 still caps
    // it; 160 passes unchanged.
    style.fixedWidth = 160;
    style.row.height = 48;
    style.row.hintBelow = true;
    style.row.iconAfterCheck = true;
    style.row.iconColorKey = QStringLiteral("ct-icon-account");
    return style;
}

ZRMenuPopup::ZRMenuPopupStyle ZRMenuPopup::ZRMenuPopupStyle::currencyCaliber()
{
    ZRMenuPopupStyle style = functionCaliber();
    style.minWidth = 170;
    // Zero lifts the default cap of 200, so the widest row sets the panel width, with 170 as the
    // floor.
    style.maxWidth = 0;
    style.rowSpacing = 0;
    style.row.iconAfterCheck = true;
    style.row.preserveIconColors = true;
    style.row.iconGap = 4;
    return style;
}

ZRMenuPopup::ZRMenuPopupStyle ZRMenuPopup::ZRMenuPopupStyle::cardCaliber()
{
    ZRMenuPopupStyle style;
    style.insetV = 8;
    style.insetH = 8;
    style.radius = 8;
    style.backgroundKey = QStringLiteral("ct-block-card");
    style.borderKey = QStringLiteral("ct-line-separator");
    style.subMenuNoSlot = true;
    // availableAreaAt then returns an empty rectangle and neither popupAt nor popupUnder shifts
    // the panel. subPanelOrigin asks for the area itself and still flips a sub-menu to the left.
    style.clampToScreen = false;
    style.pointingCursor = true;
    style.row.height = 40;
    style.row.reserveSlot = true;
    style.row.iconAfterCheck = true;
    style.row.hoverBackgroundKey = QStringLiteral("ct-block-hover");
    style.row.hoverRadius = 6;
    style.row.textStyle = ZRLabel::kH2;
    style.row.textOverflow = ZRLabel::kDefault;
    style.row.arrowIconName = QStringLiteral("icon_arrow_down_12.svg");
    style.row.arrowSize = QSize(12, 12);
    style.row.arrowColorStyle = FIconColorStyle::H1;
    style.row.arrowRotation = -90.0;
    return style;
}

// The platform's drop shadow is turned off because the panel gets its own in refreshShadowMetrics.
ZRMenuPopup::ZRMenuPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_panel(new Panel(this))
    , m_translucent(zrcomposition::useTranslucentBackground(this))
{
    // Without a compositor the window is opaque: no shadow margin that
    // would reach the screen black.
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    // Comes last because it works on m_panel and, through hasShadow, on m_translucent.
    setPopupStyle(ZRMenuPopupStyle());
}

ZRMenuPopup::~ZRMenuPopup()
{
    if (m_hoverFilterInstalled)
        qApp->removeEventFilter(this);
}

// ---- style and layout ------------------------------------------------------

void ZRMenuPopup::setPopupStyle(const ZRMenuPopupStyle &style)
{
    // Rows take the new style at once, but their geometry and the panel size change only in
    // layoutRows. A menu already laid out therefore needs a prepare after this call, as openSub
    // does.
    m_style = style;
    if (m_style.pointingCursor)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (hasShadow()) {
        // The default blur of 16 gives 16 * 5 / 2 = 40 pixels left, right and below, with 8 above.
        // A panel of 200 by 100 then sits in a window of 280 by 148.
        m_sideMargin = positive(m_style.shadowBlur) * 5 / 2;
        m_topMargin = 8;
    } else {
        m_sideMargin = 0;
        m_topMargin = 0;
    }
    // An attached shadow keeps the values it was attached with: a new style
    // attaches afresh so that its key, blur and radius reach the plate.
    zroverlay::detachLightModelShadow(m_panel);
    refreshShadowMetrics();
    for (ZRMenuRow *row : std::as_const(m_rows))
        row->setRowStyle(m_style.row);
    m_panel->update();
}

const ZRMenuPopup::ZRMenuPopupStyle &ZRMenuPopup::popupStyle() const
{
    return m_style;
}

bool ZRMenuPopup::hasShadow() const
{
    return m_style.shadowEnabled && m_translucent;
}

void ZRMenuPopup::refreshShadowMetrics()
{
    if (!hasShadow()) {
        zroverlay::detachLightModelShadow(m_panel);
        return;
    }
    zroverlay::attachLightModelShadow(m_panel, m_style.shadowKey, m_style.shadowBlur, m_style.radius, QColor());
}

// The sub-menu closes before m_items is replaced, because m_openRow indexes the old list and the
// itemToggled handler writes through it. An empty list is accepted and leaves a panel of just the
// two vertical insets.
void ZRMenuPopup::prepare(const QList<Item> &items)
{
    closeSub();
    m_items = items;
    layoutRows();
    clearRowHovers();
    m_currentRow = -1;
}

QSize ZRMenuPopup::panelSize() const
{
    return m_panelSize;
}

QRect ZRMenuPopup::rowGeometry(int row) const
{
    // The bound is the row pool, which may be longer than the item list: a surplus hidden row
    // still returns its last geometry.
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row)->geometry();
}

void ZRMenuPopup::layoutRows()
{
    // Rows form a pool that grows and never shrinks: going from 8 items to 3 hides rows 3 to 7 and
    // keeps them for a later opening. A row's index in m_rows is also its item's index in m_items.
    while (m_rows.size() < m_items.size()) {
        auto *row = new ZRMenuRow(m_panel);
        row->installEventFilter(this);
        connect(row, &ZRMenuRow::activated, this, [this, row] { activateRow(int(m_rows.indexOf(row))); });
        m_rows.append(row);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        ZRMenuRow *row = m_rows.at(i);
        if (i >= m_items.size()) {
            row->hide();
            continue;
        }
        const Item &item = m_items.at(i);
        row->setRowStyle(m_style.row);
        row->setLeading(item.leading);
        row->setLeadingIconName(item.iconName);
        row->setLeadingChecked(item.checked);
        row->setText(item.text);
        row->setHint(item.hint);
        // The empty name takes the arrow away when a pooled row is reused for an item without
        // children.
        row->setArrowIconName(item.children.isEmpty() ? QString() : m_style.row.arrowIconName);
        row->setRowEnabled(item.enabled);
        row->show();
    }

    // contentWidth asks the rows themselves, so they must hold the new items by now. With the
    // default style, a widest row of 230 gives 230 + 12 = 242, which maxWidth cuts to 200.
    int width = 0;
    if (m_style.fixedWidth > 0)
        width = m_style.fixedWidth;
    else
        width = std::max(contentWidth() + 2 * m_style.insetH, m_style.minWidth);
    // A cap smaller than the two side insets is raised to them, so that the cap alone cannot push
    // the row width below zero.
    if (m_style.maxWidth > 0)
        width = std::min(width, std::max(m_style.maxWidth, 2 * m_style.insetH));

    const int count = int(m_items.size());
    // Zero means no limit. A limit at or above the item count changes nothing; only a smaller one
    // makes the menu scroll.
    m_visibleRows = m_style.maxVisibleRows > 0 && m_style.maxVisibleRows < count ? m_style.maxVisibleRows : count;
    // The offset and the panel size are set before applyScrollOffset, which derives the rows'
    // positions and width from them.
    m_scrollOffset = 0;
    m_panelSize = QSize(width, panelHeight());

    applyScrollOffset();
    m_panel->setGeometry(m_sideMargin, m_topMargin, m_panelSize.width(), m_panelSize.height());
    resize(m_panelSize.width() + 2 * m_sideMargin, m_panelSize.height() + m_topMargin + m_sideMargin);
}

int ZRMenuPopup::contentWidth() const
{
    int width = 0;
    for (int i = 0; i < m_items.size() && i < m_rows.size(); ++i)
        width = std::max(width, m_rows.at(i)->naturalWidth());
    return width;
}

int ZRMenuPopup::rowPitch() const
{
    return m_style.row.height + positive(m_style.rowSpacing);
}

QRect ZRMenuPopup::rowBand(int row) const
{
    // The gap below a row counts as part of it, so a pointer crossing the gap stays on the row
    // above instead of on none. The last item has no gap below.
    QRect band = rowGeometry(row);
    if (!band.isNull() && row < m_items.size() - 1)
        band.setHeight(band.height() + positive(m_style.rowSpacing));
    return band;
}

int ZRMenuPopup::panelHeightFor(int rows) const
{
    // Rows have one gap fewer than their number. Four account rows of 48 with insets of 4 give 8 +
    // 4 * 48 = 200; no rows give 8.
    int height = 2 * m_style.insetV;
    if (rows > 0)
        height += rows * m_style.row.height + (rows - 1) * positive(m_style.rowSpacing);
    return height;
}

int ZRMenuPopup::panelHeight() const
{
    return panelHeightFor(m_visibleRows);
}

QRect ZRMenuPopup::panelGlobalRect() const
{
    // The window is larger than the visible panel by the shadow margins, so row and chain hit
    // tests use this rectangle instead of the window's.
    return QRect(mapToGlobal(QPoint(0, 0)) + QPoint(m_sideMargin, m_topMargin), m_panelSize);
}

void ZRMenuPopup::applyScrollOffset()
{
    const int pitch = rowPitch();
    const int rowWidth = m_panelSize.width() - 2 * m_style.insetH;
    // Scrolling moves the row widgets themselves, and the panel clips those outside it. With pitch
    // 48, inset 4 and offset 96, row 5 lands at 240 + 4 - 96 = 148.
    for (int i = 0; i < m_items.size() && i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(m_style.insetH, i * pitch + m_style.insetV - m_scrollOffset, rowWidth,
                                  m_style.row.height);
    m_panel->update();
}

int ZRMenuPopup::maxScrollOffset() const
{
    const int count = int(m_items.size());
    if (m_style.maxVisibleRows <= 0 || count == 0 || m_visibleRows >= count)
        return 0;
    // The insets cancel out, which leaves the hidden rows times the pitch: 12 account rows with 4
    // visible give 8 * 48 = 384.
    return (panelHeightFor(count) - 2 * m_style.insetV) - (panelHeightFor(m_visibleRows) - 2 * m_style.insetV);
}

void ZRMenuPopup::scrollTo(int y)
{
    const int offset = std::clamp(y, 0, maxScrollOffset());
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    applyScrollOffset();
}

void ZRMenuPopup::ensureRowVisible(int row)
{
    if (maxScrollOffset() <= 0 || row < 0 || row >= m_items.size())
        return;
    // Positions here leave out the top inset, as m_scrollOffset does. With pitch 48, a view of 192
    // and offset 0, row 5 spans 240 to 288, so the view moves the least it can, to 96, and shows
    // rows 2 to 5.
    const int step = rowPitch();
    const int top = row * step;
    const int bottom = top + m_style.row.height;
    const int inner = m_panelSize.height() - 2 * m_style.insetV;
    if (top >= m_scrollOffset && bottom <= m_scrollOffset + inner)
        return;
    if (top >= m_scrollOffset)
        scrollTo(bottom - inner);
    else
        scrollTo(top);
}

void ZRMenuPopup::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (maxScrollOffset() <= 0 || delta == 0) {
        QFrame::wheelEvent(event);
        return;
    }
    // One event moves three rows whatever the size of delta; only its sign counts, and scrollTo
    // clamps at both ends.
    const int step = 3 * rowPitch();
    scrollTo(m_scrollOffset + (delta > 0 ? -step : step));
    event->accept();
}

QRect ZRMenuPopup::scrollIndicatorTrack() const
{
    if (maxScrollOffset() <= 0)
        return {};
    const int height = positive(m_panelSize.height() - 2 * m_style.insetV - 4);
    return QRect(m_panelSize.width() - 8, m_style.insetV + 2, 6, height);
}

int ZRMenuPopup::scrollIndicatorThumbHeight() const
{
    const QRect track = scrollIndicatorTrack();
    if (track.isEmpty() || m_items.isEmpty())
        return 0;
    // The thumb takes the visible share of the track, but at least 24 pixels however long the list
    // is. For 4 of 12 account rows the track is 200 - 8 - 4 = 188 and the thumb 4 * 188 / 12 = 62.
    return std::max(24, int(m_visibleRows * track.height() / m_items.size()));
}

int ZRMenuPopup::scrollIndicatorThumbTop() const
{
    const QRect track = scrollIndicatorTrack();
    const int free = track.height() - scrollIndicatorThumbHeight();
    const int maxOffset = maxScrollOffset();
    if (free <= 0 || maxOffset <= 0)
        return track.top();
    // Maps the scroll range onto the part of the track the thumb leaves free. With track 188 and
    // thumb 62, offset 192 of 384 puts the thumb 126 * 192 / 384 = 63 below the track's top. The
    // return above also keeps maxOffset from being a zero divisor.
    return track.top() + free * m_scrollOffset / maxOffset;
}

void ZRMenuPopup::paintPanel(QPainter &painter, bool hovered) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, m_panelSize.width(), m_panelSize.height());
    ZRTokenColor background(m_style.backgroundKey);
    const QColor fill = background.value();
    // Without a valid background colour nothing is drawn, neither the border nor the thumb.
    if (!fill.isValid())
        return;
    ZRTokenColor border(m_style.borderKey);
    const QColor line = m_style.borderVisible ? border.value() : QColor();
    // Half a pixel inward centres the one-pixel line on whole pixels; on the bare edge, half of it
    // would fall outside the panel.
    zrcomposition::paintPanelOutline(painter, this, rect.adjusted(0.5, 0.5, -0.5, -0.5), m_style.radius,
                                     line.isValid() ? QPen(line, 1.0) : QPen(Qt::NoPen), fill);

    ZRTokenColor thumbColor(QStringLiteral("ct-special-scrollbar"));
    const QColor thumb = thumbColor.value();
    const int thumbHeight = scrollIndicatorThumbHeight();
    if (maxScrollOffset() <= 0 || !thumb.isValid() || thumbHeight <= 0)
        return;
    const QRect track = scrollIndicatorTrack();
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumb);
    // Hovering widens the thumb from 4 to the track's full 6 pixels, and the shift by 1 keeps the
    // narrow one centred.
    painter.drawRoundedRect(QRectF(track.left() + (hovered ? 0 : 1), scrollIndicatorThumbTop(), hovered ? 6 : 4,
                                   thumbHeight),
                            3, 3);
}

void ZRMenuPopup::paintEvent(QPaintEvent *)
{
    // Translucent window: only the panel paints.
}

// ---- opening ---------------------------------------------------------------

QRect ZRMenuPopup::availableAreaAt(const QPoint &reference) const
{
    if (!m_style.clampToScreen)
        return {};
    return zrPopupArea(anchorWidget(), reference, m_panelSize);
}

const QWidget *ZRMenuPopup::anchorWidget() const
{
    // A sub-menu lies where its chain's first menu may.
    const ZRMenuPopup *head = this;
    while (const ZRMenuPopup *parent = head->parentMenu())
        head = parent;
    return head->parentWidget();
}

void ZRMenuPopup::placePanelAt(const QPoint &pos)
{
    // pos is the panel's corner, so the window starts further left and up by the margins.
    move(pos - QPoint(m_sideMargin, m_topMargin));
    show();
    raise();
    applyHoverFilter();
}

void ZRMenuPopup::popupAt(const QPoint &pos, const QList<Item> &items)
{
    prepare(items);
    placePreparedAt(pos);
}

void ZRMenuPopup::placePreparedAt(const QPoint &pos)
{
    QPoint window = pos - QPoint(m_sideMargin, m_topMargin);
    const QRect area = availableAreaAt(pos);
    if (!area.isEmpty()) {
        // right() is the last pixel inside, hence the ones: a window 280 wide at x 800 in an area
        // from 0 to 999 moves to 1000 - 280 = 720. The whole window with its margins is kept
        // inside here, while popupUnder bounds only the panel.
        if (window.x() + width() - 1 > area.right())
            window.setX(area.right() + 1 - width());
        if (window.y() + height() - 1 > area.bottom())
            window.setY(area.bottom() + 1 - height());
        window.setX(std::max(window.x(), area.left()));
        window.setY(std::max(window.y(), area.top()));
    }
    placePanelAt(window + QPoint(m_sideMargin, m_topMargin));
}

QPoint ZRMenuPopup::panelTopLeftFor(const QRect &trigger, const QSize &panel, ZRMenuAnchor anchor, int gap,
                                    const QRect &available)
{
    int x = trigger.left();
    if (anchor == kRight)
        x = trigger.right() + 1 - panel.width();
    else if (anchor == kCenter)
        x = trigger.left() + (trigger.width() - panel.width()) / 2;
    // A trigger at y 20 with height 30 has its bottom() at 49, so a gap of 4 puts the panel at 54.
    int y = trigger.bottom() + 1 + gap;
    if (!available.isEmpty()) {
        // With too little room below, the panel goes above the trigger. If it would start over the
        // area's top there, it rests on the area's bottom edge instead, even where it then covers
        // the trigger.
        if (available.bottom() + 1 < y + panel.height()) {
            y = trigger.top() - gap - panel.height();
            if (y < available.top())
                y = std::max(available.top(), available.bottom() + 1 - panel.height());
        }
        if (x + panel.width() > available.right() + 1)
            x = available.right() + 1 - panel.width();
        // Left and top are applied last, so a panel larger than the area overflows to the right
        // and bottom and its first rows stay in view.
        x = std::max(x, available.left());
        y = std::max(y, available.top());
    }
    return {x, y};
}

void ZRMenuPopup::popupUnder(const QRect &trigger, const QList<Item> &items, ZRMenuAnchor anchor, int gap)
{
    prepare(items);
    const QRect area = availableAreaAt(trigger.center());
    const QPoint topLeft = panelTopLeftFor(trigger, m_panelSize, anchor, gap, area);
    // An empty trigger is only logged; the menu still opens, placed around the trigger's corner.
    if (trigger.isEmpty())
        ZRLOG_WARN(StdUI, "[menu] popupUnder 收到空触发器 ⇒ 落点将退化为触发器左上角（检查调用方锚点）");
    const QPoint window = topLeft - QPoint(m_sideMargin, m_topMargin);
    ZRLOG_DEBUG(StdUI,
                "[menu] popupUnder trigger=({},{} {}x{}) gap={} panel={}x{} avail=({},{} {}x{}) "
                "panel_top_left=({},{}) window_top_left=({},{})",
                trigger.left(), trigger.top(), trigger.width(), trigger.height(), gap, m_panelSize.width(),
                m_panelSize.height(), area.left(), area.top(), area.width(), area.height(), topLeft.x(),
                topLeft.y(), window.x(), window.y());
    placePanelAt(topLeft);
    // Read after the window is shown, so the log holds the geometry it got rather than the one
    // asked for.
    const QRect frame = frameGeometry();
    const QRect geom = geometry();
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    ZRLOG_DEBUG(StdUI,
                "[menu] popup 平台事实 pos=({},{}) frame=({},{} {}x{}) geom=({},{} {}x{}) state={} maximized={} "
                "frameMargins=({},{},{},{})",
                pos().x(), pos().y(), frame.left(), frame.top(), frame.width(), frame.height(), geom.left(),
                geom.top(), geom.width(), geom.height(), int(windowState()), isMaximized(), margins.left(),
                margins.top(), margins.right(), margins.bottom());
}

void ZRMenuPopup::popupUnder(QWidget *trigger, const QList<Item> &items, ZRMenuAnchor anchor, int gap)
{
    if (!trigger)
        return;
    popupUnder(QRect(trigger->mapToGlobal(QPoint(0, 0)), trigger->size()), items, anchor, gap);
}

// ---- current row and hover -------------------------------------------------

bool ZRMenuPopup::isEnabledRow(int row) const
{
    return row >= 0 && row < m_items.size() && m_items.at(row).enabled;
}

void ZRMenuPopup::setCurrentRow(int row)
{
    // A disabled or unknown row counts as none, so passing -1 clears the highlights.
    if (!isEnabledRow(row))
        row = -1;
    m_currentRow = row;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setHovered(i == row);
    ensureRowVisible(row);
}

int ZRMenuPopup::stepRow(int row, int direction) const
{
    // The search skips the start row and does not wrap: with rows on, off, on, a step down from 0
    // gives 2 and from 2 gives -1. direction must not be 0, or the loop would stand still on a
    // disabled row.
    for (int i = row + direction; i >= 0 && i < m_items.size(); i += direction) {
        if (m_items.at(i).enabled)
            return i;
    }
    return -1;
}

int ZRMenuPopup::firstEnabledRow() const
{
    return stepRow(-1, 1);
}

int ZRMenuPopup::lastEnabledRow() const
{
    return stepRow(int(m_items.size()), -1);
}

void ZRMenuPopup::clearRowHovers()
{
    for (ZRMenuRow *row : std::as_const(m_rows))
        row->setHovered(false);
}

// Returns -2 outside the panel and -1 inside it but on no row. The side insets count as no row
// here, unlike in hoverRowAtGlobal.
int ZRMenuPopup::rowAtGlobal(const QPoint &pos) const
{
    const QRect panel = panelGlobalRect();
    if (!panel.contains(pos))
        return -2;
    const QPoint local = pos - panel.topLeft();
    for (int i = 0; i < m_items.size(); ++i) {
        if (rowBand(i).contains(local))
            return i;
    }
    return -1;
}

int ZRMenuPopup::hoverRowAtGlobal(const QPoint &pos) const
{
    const QRect panel = panelGlobalRect();
    if (!panel.contains(pos))
        return -2;
    // Only the height is compared, so hover stays on a row while the pointer crosses the side
    // inset on its way to a sub-menu.
    const int y = pos.y() - panel.top();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect band = rowBand(i);
        if (y >= band.top() && y <= band.bottom())
            return i;
    }
    return -1;
}

ZRMenuPopup *ZRMenuPopup::parentMenu() const
{
    auto *parent = qobject_cast<ZRMenuPopup *>(parentWidget());
    // A menu may have another menu as its Qt parent without being its sub-menu; the m_sub link is
    // what makes it part of the chain.
    return parent && parent->m_sub == this ? parent : nullptr;
}

ZRMenuPopup *ZRMenuPopup::chainHead()
{
    ZRMenuPopup *head = this;
    while (ZRMenuPopup *parent = head->parentMenu())
        head = parent;
    return head;
}

ZRMenuPopup *ZRMenuPopup::visibleSub() const
{
    return m_sub && m_sub->isVisible() ? m_sub : nullptr;
}

void ZRMenuPopup::markInputSource(bool keyboard)
{
    // Kept on the head alone, so that a key press in one menu and a mouse press in another switch
    // the same state.
    chainHead()->m_keyboardNav = keyboard;
}

void ZRMenuPopup::resolveChainHover(const QPoint &pos)
{
    ZRMenuPopup *head = chainHead();
    // While keys steer the menu, a resting pointer must not move the current row. A real mouse
    // move clears the flag in eventFilter before it gets here.
    if (head->m_keyboardNav)
        return;
    QList<ZRMenuPopup *> chain{head};
    while (ZRMenuPopup *sub = chain.last()->visibleSub())
        chain.append(sub);
    int deepest = -1;
    // Searched from the deepest menu up, because a sub-menu may cover part of the menu that opened
    // it.
    for (int i = int(chain.size()) - 1; i >= 0; --i) {
        if (chain.at(i)->panelGlobalRect().contains(pos)) {
            deepest = i;
            break;
        }
    }
    if (deepest < 0) {
        for (ZRMenuPopup *popup : std::as_const(chain)) {
            popup->m_currentRow = -1;
            popup->clearRowHovers();
        }
        head->closeSub();
        return;
    }
    // The menus above the pointer's one keep the rows highlighted that lead down to it.
    for (int i = 0; i < deepest; ++i)
        chain.at(i)->setCurrentRow(chain.at(i)->m_openRow);
    QPointer<ZRMenuPopup> target = chain.at(deepest);
    const int row = target->hoverRowAtGlobal(pos);
    if (target->isEnabledRow(row))
        target->setCurrentRow(row);
    // Also called with a negative row or one without children; openSub then closes whatever is
    // open below the target.
    target->openSub(row);
}

void ZRMenuPopup::resolveChainHoverAtCursor()
{
    const QPoint pos = QCursor::pos();
    ZRMenuPopup *head = chainHead();
    // Hover is resolved only when the pointer lies on a panel of the chain. Doing it from outside
    // would close the sub-menu that openSub has just shown.
    for (ZRMenuPopup *popup = head; popup; popup = popup->visibleSub()) {
        if ((popup == head || popup->isVisible()) && popup->panelGlobalRect().contains(pos)) {
            resolveChainHover(pos);
            return;
        }
    }
}

void ZRMenuPopup::applyHoverFilter()
{
    chainHead()->syncHoverFilter();
}

void ZRMenuPopup::syncHoverFilter()
{
    // One filter at the head serves the whole chain. It stays while a sub-menu is visible, even if
    // the head itself is not.
    const bool wanted = !parentMenu() && (isVisible() || visibleSub());
    if (wanted == m_hoverFilterInstalled)
        return;
    m_hoverFilterInstalled = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ZRMenuPopup::eventFilter(QObject *watched, QEvent *event)
{
    // Enter events come through the filter that layoutRows puts on its rows, and at the head a
    // second time through the application filter. The repeat changes nothing, since openSub
    // returns early for a row already open. Rows of other menus get index -1.
    if (event->type() == QEvent::Enter) {
        auto *row = qobject_cast<ZRMenuRow *>(watched);
        const int index = row ? int(m_rows.indexOf(row)) : -1;
        if (index >= 0 && index < m_items.size())
            openSub(index);
    } else if (event->type() == QEvent::MouseMove && m_hoverFilterInstalled && zrWidgetOf(watched)) {
        auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() == Qt::NoButton) {
            // Written directly, without markInputSource, because only the head of a chain has the
            // application filter installed.
            m_keyboardNav = false;
            resolveChainHover(move->globalPosition().toPoint());
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- sub-menus -------------------------------------------------------------

QPoint ZRMenuPopup::subPanelOrigin(int row) const
{
    const QRect panel = panelGlobalRect();
    const QRect rowRect = rowGeometry(row);
    const int y = panel.top() + rowRect.top();
    int x = panel.left() + m_panelSize.width() + m_style.subMenuGap;
    const int subWidth = m_sub ? m_sub->panelSize().width() : 0;
    const QRect area = zrPopupArea(anchorWidget(), QPoint(panel.left() + rowRect.center().x(), y),
                                   m_sub ? m_sub->panelSize() : QSize());
    // The right side is preferred. A panel at x 700, 200 wide, with a sub-menu of 160 and no gap
    // would reach 1060; in an area ending at 1000 the sub-menu goes to 700 - 160 = 540.
    if (!area.isEmpty() && x + subWidth > area.right() + 1)
        x = panel.left() - m_style.subMenuGap - subWidth;
    return {x, y};
}

void ZRMenuPopup::openSub(int row)
{
    if (row < 0 || row >= m_items.size() || m_items.at(row).children.isEmpty()) {
        closeSub();
        return;
    }
    // Opening the same row anew would run prepare again and lose the sub-menu's current row and
    // scroll position.
    if (row == m_openRow && visibleSub())
        return;
    if (!m_sub) {
        m_sub = new ZRMenuPopup(this);
        connect(m_sub, &ZRMenuPopup::itemChosen, this, [this](const QVariant &data) {
            // A receiver may delete this menu while it handles the signal, so the guard is asked
            // before closeAll touches a member.
            QPointer<ZRMenuPopup> self(this);
            Q_EMIT itemChosen(data);
            if (self)
                closeAll();
        });
        connect(m_sub, &ZRMenuPopup::itemToggled, this, [this](const QVariant &data, bool checked) {
            // The sub-menu's items are the open row's children: keep ours in step,
            // or the next opening would show the old state again.
            if (m_openRow >= 0 && m_openRow < m_items.size())
                m_items[m_openRow].children = m_sub->m_items;
            // Sent after the copy, because the menu above answers by copying m_items in its turn;
            // that is how a toggle two levels down reaches the top list.
            Q_EMIT itemToggled(data, checked);
        });
        connect(m_sub, &ZRMenuPopup::closed, this, [this] { m_openRow = -1; });
    }
    m_openRow = row;
    ZRMenuPopupStyle style = m_style;
    // The parent's fixed and minimum width are dropped so that the sub-menu is measured from its
    // own rows; maxWidth is inherited.
    style.fixedWidth = 0;
    style.minWidth = 0;
    if (m_style.subMenuNoSlot)
        style.row.reserveSlot = false;
    m_sub->setPopupStyle(style);
    const QList<Item> children = m_items.at(row).children;
    // Laid out first: where the sub-menu goes depends on its width.
    m_sub->prepare(children);
    m_sub->placePreparedAt(subPanelOrigin(row));
    QPointer<ZRMenuPopup> self(this);
    resolveChainHoverAtCursor();
    if (self)
        applyHoverFilter();
}

void ZRMenuPopup::closeSub()
{
    m_openRow = -1;
    if (!m_sub)
        return;
    // Closing makes the sub-menu run its own closeSub, so the whole chain below folds up.
    if (m_sub->isVisible())
        m_sub->close();
    m_sub->m_currentRow = -1;
    m_sub->clearRowHovers();
}

// ---- choosing --------------------------------------------------------------

void ZRMenuPopup::activateRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    const Item &item = m_items.at(row);
    // Children are looked at before enabled, so a disabled row with children still opens its
    // sub-menu.
    if (!item.children.isEmpty()) {
        openSub(row);
        return;
    }
    if (!item.enabled)
        return;
    // Taken as a copy: item refers into m_items, which setItemChecked or a receiver of the signals
    // may change.
    const QVariant data = item.data;
    // Toggling leaves the menu open, so several items can be switched in one visit.
    if (item.checkable) {
        const bool checked = !item.checked;
        setItemChecked(data, checked);
        Q_EMIT itemToggled(data, checked);
        return;
    }
    QPointer<ZRMenuPopup> self(this);
    Q_EMIT itemChosen(data);
    if (self)
        closeAll();
}

bool ZRMenuPopup::setItemChecked(const QVariant &data, bool checked)
{
    // This level is searched before the children and the first match ends the search, so toggled
    // items need data that tells them apart.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).data == data) {
            m_items[i].checked = checked;
            if (i < m_rows.size())
                m_rows.at(i)->setLeadingChecked(checked);
            return true;
        }
    }
    for (Item &item : m_items) {
        for (Item &child : item.children) {
            if (child.data == data) {
                child.checked = checked;
                // The sub-menu works on its own copy of the children, so its items and rows have
                // to be updated too.
                if (m_sub)
                    m_sub->setItemChecked(data, checked);
                return true;
            }
        }
    }
    return false;
}

// ---- keyboard --------------------------------------------------------------

void ZRMenuPopup::keyPressEvent(QKeyEvent *event)
{
    if (ZRMenuPopup *sub = visibleSub()) {
        sub->keyPressEvent(event);
        return;
    }
    const int key = event->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        break;
    default:
        // Qt closes a popup on Escape here. Because keys are forwarded to the deepest open menu,
        // only that one closes.
        QFrame::keyPressEvent(event);
        return;
    }
    // Set before a sub-menu can open: openSub resolves hover at the pointer, which would otherwise
    // take the current row away from the keys.
    markInputSource(true);
    QPointer<ZRMenuPopup> self(this);
    switch (key) {
    case Qt::Key_Home:
        setCurrentRow(firstEnabledRow());
        break;
    case Qt::Key_End:
        setCurrentRow(lastEnabledRow());
        break;
    case Qt::Key_Up: {
        // With no current row, Up starts at the last enabled row and Down at the first. At the
        // ends stepRow gives -1 and the current row stays.
        const int previous = m_currentRow < 0 ? lastEnabledRow() : stepRow(m_currentRow, -1);
        if (previous >= 0)
            setCurrentRow(previous);
        break;
    }
    case Qt::Key_Down: {
        const int next = m_currentRow < 0 ? firstEnabledRow() : stepRow(m_currentRow, 1);
        if (next >= 0)
            setCurrentRow(next);
        break;
    }
    case Qt::Key_Left:
        if (ZRMenuPopup *parent = parentMenu()) {
            // Read first, because closeSub resets it to -1.
            const int openRow = parent->m_openRow;
            parent->closeSub();
            parent->setCurrentRow(openRow);
            // Closing this menu ran its closeEvent, which switched the chain back to mouse input,
            // so keyboard mode is set again.
            parent->markInputSource(true);
        }
        break;
    case Qt::Key_Right:
        if (m_currentRow >= 0 && !m_items.at(m_currentRow).children.isEmpty()) {
            openSub(m_currentRow);
            if (self && visibleSub())
                m_sub->setCurrentRow(m_sub->firstEnabledRow());
        }
        break;
    default: // Return, Enter, Space
        if (m_currentRow >= 0) {
            // Asked before activation, since a receiver may replace the items or delete the menu.
            const bool hasChildren = !m_items.at(m_currentRow).children.isEmpty();
            activateRow(m_currentRow);
            if (self && hasChildren && visibleSub())
                m_sub->setCurrentRow(m_sub->firstEnabledRow());
        }
        break;
    }
    if (self)
        event->accept();
}

// ---- closing and window events ---------------------------------------------

void ZRMenuPopup::closeAll()
{
    // Works downward only. Parents close themselves through the itemChosen relay connected in
    // openSub.
    closeSub();
    m_currentRow = -1;
    clearRowHovers();
    markInputSource(false);
    close();
}

void ZRMenuPopup::closeEvent(QCloseEvent *event)
{
    // Repeats the clean-up of closeAll, because Qt can close the popup without going through it.
    closeSub();
    clearRowHovers();
    m_currentRow = -1;
    markInputSource(false);
    QFrame::closeEvent(event);
    Q_EMIT closed();
}

void ZRMenuPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    clearRowHovers();
    m_currentRow = -1;
    // Covers a plain hide(), which sends no close event and would leave the sub-menu on the
    // screen.
    if (visibleSub())
        m_sub->close();
    applyHoverFilter();
}

void ZRMenuPopup::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    refreshShadowMetrics();
    // A second pass on the next turn of the event loop; the menu may be hidden again by then,
    // hence the check.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            refreshShadowMetrics();
    });
}

void ZRMenuPopup::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        refreshShadowMetrics();
}

void ZRMenuPopup::mousePressEvent(QMouseEvent *event)
{
    markInputSource(false);
    const QPoint pos = event->globalPosition().toPoint();
    // Qt gives mouse input to the newest popup, so a press on the menu that opened this one
    // arrives here and is handed on. Otherwise it would only close this sub-menu.
    if (ZRMenuPopup *parent = parentMenu()) {
        if (parent->panelGlobalRect().contains(pos)) {
            event->accept();
            const int row = parent->rowAtGlobal(pos);
            if (row >= 0)
                parent->activateRow(row);
            else
                parent->closeAll();
            return;
        }
    }
    closeAll();
}

void ZRMenuPopup::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (m_keyboardNav)
        return;
    // The pointer leaves this window on its way into the sub-menu, which must survive that.
    // frameGeometry includes the shadow margins, so crossing them counts as inside.
    if (ZRMenuPopup *sub = visibleSub()) {
        if (sub->frameGeometry().contains(QCursor::pos()))
            return;
    }
    closeSub();
}
