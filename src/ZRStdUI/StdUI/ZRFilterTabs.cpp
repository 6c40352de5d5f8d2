/*
 * Lays out a row of chips by hand and keeps one id current. The chips are children of
 * m_memberArea, which ends before the trailing button and clips whatever is scrolled out of it. A
 * click on a chip runs setCurrentId(), which marks the chips, scrolls the chosen one into view and
 * then emits currentChanged. Changes to the chips or their sizes end in relayout(), which turns
 * m_offset and the size hints into positions, and usually in updateGeometry() for the row's own
 * parent.
 */
#include "ZRStdUI/StdUI/ZRFilterTabs.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kTrailingBox = 24;
// The 24 pixel box plus a gap of 8 between it and the chips.
constexpr int kTrailingReserve = 32;
constexpr int kTrailingIcon = 8;
// Both sides together: a row of 24 pixel chips is 36 high, with the chips at y = 6.
constexpr int kRowPadding = 12;

} // namespace

ZRFilterTabs::ZRFilterTabs(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(int(m_tabSize) + kRowPadding);
    m_memberArea = new QWidget(this);
    // The area has no layout, so size changes of the chips arrive as events that eventFilter()
    // picks up.
    m_memberArea->installEventFilter(this);
}

void ZRFilterTabs::syncTabs(const QList<Item> &items)
{
    // An unchanged list costs no relayout, so callers may sync often.
    if (matches(items))
        return;
    QList<Entry> pool = m_members;
    QList<Entry> next;
    next.reserve(items.size());
    for (const Item &item : items) {
        // With chips 1, 2, 3 and items 3, 4, 1, the chips 3 and 1 are kept in the new order, 4 is
        // created, and 2 stays in the pool to be destroyed.
        const auto it = std::find_if(pool.begin(), pool.end(), [&](const Entry &e) { return e.id == item.id; });
        if (it != pool.end()) {
            Entry e = *it;
            // Taken out of the pool so that a second item with the same id cannot claim the same
            // chip.
            pool.erase(it);
            e.tab->setText(item.text);
            next << e;
        } else {
            next << Entry{createTab(item.text, item.id), item.id};
        }
    }
    m_members = next;
    for (const Entry &e : std::as_const(pool))
        destroyTab(e.tab);
    relayout();
    updateGeometry();
}

ZRFilterTab *ZRFilterTabs::addTab(const QString &text, int id)
{
    ZRFilterTab *tab = createTab(text, id);
    m_members << Entry{tab, id};
    relayout();
    updateGeometry();
    return tab;
}

void ZRFilterTabs::clear()
{
    for (const Entry &e : std::as_const(m_members))
        destroyTab(e.tab);
    m_members.clear();
    m_currentId = -1;
    // With no chips the largest offset is 0, so this also resets the scroll position.
    relayout();
    updateGeometry();
}

void ZRFilterTabs::setCurrentId(int id)
{
    if (id != -1 && indexOfId(id) < 0)
        return;
    // A click on the chip that is already current ends here and emits nothing.
    if (id == m_currentId)
        return;
    m_currentId = id;
    for (const Entry &e : std::as_const(m_members))
        e.tab->setSelected(e.id == id);
    // Runs after the chips are marked, since selection can widen a chip and shift those after it.
    // The signal comes last, when id, offset and geometry are settled.
    ensureCurrentVisible();
    relayout();
    Q_EMIT currentChanged(id);
}

int ZRFilterTabs::currentId() const { return m_currentId; }
int ZRFilterTabs::count() const { return int(m_members.size()); }

void ZRFilterTabs::setSpacing(int spacing)
{
    spacing = std::max(0, spacing);
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    relayout();
    updateGeometry();
}

int ZRFilterTabs::spacing() const { return m_spacing; }

void ZRFilterTabs::setTabSize(ZRFilterTab::ZRFilterTabSize size)
{
    if (m_tabSize == size)
        return;
    m_tabSize = size;
    for (const Entry &e : std::as_const(m_members))
        e.tab->setTabSize(size);
    // The row's height is fixed, so it has to follow the chip size explicitly.
    setFixedHeight(int(size) + kRowPadding);
    relayout();
    updateGeometry();
}

ZRFilterTab::ZRFilterTabSize ZRFilterTabs::tabSize() const { return m_tabSize; }

void ZRFilterTabs::setTabStyle(ZRFilterTab::ZRFilterTabStyle style)
{
    if (m_tabStyle == style)
        return;
    m_tabStyle = style;
    for (const Entry &e : std::as_const(m_members))
        e.tab->setTabStyle(style);
    relayout();
    updateGeometry();
}

ZRFilterTab::ZRFilterTabStyle ZRFilterTabs::tabStyle() const { return m_tabStyle; }

void ZRFilterTabs::setTrailingAction(const QString &svgName)
{
    if (m_trailingAction == svgName)
        return;
    // Stored before relayout(), because hasTrailing() and all widths derived from it read this
    // name, not the icon widget.
    m_trailingAction = svgName;
    if (!svgName.isEmpty()) {
        if (!m_trailing) {
            m_trailing = new ZRSvgWidget(this);
            // Lets a release over the icon reach the row, where mouseReleaseEvent() tests the
            // whole box.
            m_trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A child created after its parent is shown stays hidden until shown itself.
            m_trailing->show();
        }
        m_trailing->setSvgName(svgName);
        m_trailing->setIconSize(kTrailingIcon);
        applyTrailingIconToken();
        m_trailing->setIconOpacity(0.8);
    } else if (m_trailing) {
        m_trailing->hide();
        m_trailing->deleteLater();
        m_trailing = nullptr;
    }
    relayout();
    updateGeometry();
}

QString ZRFilterTabs::trailingAction() const { return m_trailingAction; }

void ZRFilterTabs::setTrailingActive(bool active)
{
    if (m_trailingActive == active)
        return;
    m_trailingActive = active;
    // Without an icon the flag is just kept; setTrailingAction() applies it when the icon is
    // created.
    applyTrailingIconToken();
}

bool ZRFilterTabs::trailingActive() const { return m_trailingActive; }

QRect ZRFilterTabs::trailingButtonRect() const { return hasTrailing() ? trailingRect() : QRect(); }

QSize ZRFilterTabs::sizeHint() const { return {membersWidth() + trailingWidth(), int(m_tabSize) + kRowPadding}; }

// The chips count for nothing here, because they can scroll; only the trailing button needs its
// room.
QSize ZRFilterTabs::minimumSizeHint() const { return {trailingWidth(), int(m_tabSize) + kRowPadding}; }

void ZRFilterTabs::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && hasTrailing()
        && trailingRect().contains(event->position().toPoint())) {
        Q_EMIT trailingClicked();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZRFilterTabs::wheelEvent(QWheelEvent *event)
{
    // A horizontal delta wins over a vertical one, and pixel values win over angle values, so an
    // ordinary vertical wheel scrolls the row as well.
    int step = event->pixelDelta().x();
    if (step == 0)
        step = event->angleDelta().x();
    if (step == 0)
        step = event->pixelDelta().y() != 0 ? event->pixelDelta().y() : event->angleDelta().y();
    // When everything fits, the event is left to the parent, so a surrounding view can scroll. An
    // overflowing row accepts it even at either end.
    if (step == 0 || maxOffset() == 0) {
        event->ignore();
        return;
    }
    // The offset may leave its range here; relayout() clamps it. From offset 0 with a maximum of
    // 30, a step of -120 gives 120 and then 30.
    m_offset -= step;
    relayout();
    event->accept();
}

void ZRFilterTabs::paintEvent(QPaintEvent *)
{
    if (!hasTrailing())
        return;
    const auto border = ZRUiResProvider::instance().color(QStringLiteral("ct-line-separator"));
    if (!border || !border->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(*border, 1));
    painter.drawRoundedRect(QRectF(trailingRect()).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
}

void ZRFilterTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Must precede relayout(), which places the chips by the offset chosen here.
    ensureCurrentVisible();
    relayout();
}

void ZRFilterTabs::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        relayout();
}

bool ZRFilterTabs::eventFilter(QObject *watched, QEvent *event)
{
    // Catches a chip whose size hint changed on its own, for example when the caller of addTab()
    // sets a new text on the returned chip.
    if (watched == m_memberArea && event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::eventFilter(watched, event);
}

ZRFilterTab *ZRFilterTabs::createTab(const QString &text, int id)
{
    auto *tab = new ZRFilterTab(m_memberArea);
    tab->setText(text);
    tab->setTabSize(m_tabSize);
    tab->setTabStyle(m_tabStyle);
    tab->show();
    // The id is captured by value, so a reused chip keeps reporting the id it was created with;
    // syncTabs() therefore matches chips by id.
    connect(tab, &ZRFilterTab::clicked, this, [this, id] { setCurrentId(id); });
    return tab;
}

void ZRFilterTabs::destroyTab(ZRFilterTab *tab)
{
    // Deferred: the chip may be the sender of the click being handled.
    tab->hide();
    tab->deleteLater();
}

int ZRFilterTabs::indexOfId(int id) const
{
    // Of several chips with the same id, the first one is found.
    for (int i = 0; i < m_members.size(); ++i) {
        if (m_members.at(i).id == id)
            return i;
    }
    return -1;
}

bool ZRFilterTabs::matches(const QList<Item> &items) const
{
    if (items.size() != m_members.size())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).id != m_members.at(i).id || items.at(i).text != m_members.at(i).tab->text())
            return false;
    }
    return true;
}

void ZRFilterTabs::relayout()
{
    clampOffset();
    m_memberArea->setGeometry(0, 0, memberAreaWidth(), height());
    // Scrolled chips start left of the area: with offset 40, widths 56 and 60 and spacing 6, they
    // sit at -40 and 22.
    int x = -m_offset;
    const int y = memberTop();
    for (const Entry &e : std::as_const(m_members)) {
        const int w = e.tab->sizeHint().width();
        e.tab->setGeometry(x, y, w, int(m_tabSize));
        x += w + m_spacing;
    }
    if (m_trailing) {
        const QRect box = trailingRect();
        // Centres the icon in its box: (24 - 8) / 2 = 8.
        m_trailing->setGeometry(box.x() + 8, box.y() + 8, kTrailingIcon, kTrailingIcon);
    }
    update();
}

void ZRFilterTabs::clampOffset() { m_offset = std::max(0, std::min(m_offset, maxOffset())); }

void ZRFilterTabs::ensureCurrentVisible()
{
    const int index = indexOfId(m_currentId);
    if (index < 0)
        return;
    // Positions are summed from the size hints, not read from the chips, whose geometry may still
    // be the old one at this point.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_members.at(i).tab->sizeHint().width() + m_spacing;
    const int w = m_members.at(index).tab->sizeHint().width();
    const int area = memberAreaWidth();
    // Scrolls as little as needed. With three chips of 56, spacing 6 and an area of 150, the third
    // spans 124 to 180, so an offset of 0 becomes 180 - 150 = 30.
    if (left < m_offset)
        m_offset = left;
    else if (m_offset + area < left + w)
        m_offset = left + w - area;
    clampOffset();
}

int ZRFilterTabs::maxOffset() const { return std::max(0, membersWidth() - memberAreaWidth()); }

int ZRFilterTabs::memberAreaWidth() const { return std::max(0, width() - trailingWidth()); }

int ZRFilterTabs::memberTop() const { return std::max(0, (height() - int(m_tabSize)) / 2); }

int ZRFilterTabs::membersWidth() const
{
    // Without this the gap count below would be -1 and the width negative.
    if (m_members.isEmpty())
        return 0;
    int sum = 0;
    for (const Entry &e : m_members)
        sum += e.tab->sizeHint().width();
    return sum + m_spacing * int(m_members.size() - 1);
}

QRect ZRFilterTabs::trailingRect() const
{
    return {width() - kTrailingBox, std::max(0, (height() - kTrailingBox) / 2), kTrailingBox, kTrailingBox};
}

int ZRFilterTabs::trailingWidth() const { return hasTrailing() ? kTrailingReserve : 0; }

bool ZRFilterTabs::hasTrailing() const { return !m_trailingAction.isEmpty(); }

void ZRFilterTabs::applyTrailingIconToken()
{
    if (m_trailing)
        m_trailing->setIconColorToken(m_trailingActive ? QStringLiteral("ct-icon-h1") : QStringLiteral("ct-icon-h2"));
}
