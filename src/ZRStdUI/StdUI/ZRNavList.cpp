/*
 * Places a logo and a column of entries by computed geometry, with no Qt layout behind it. The
 * compact state is not stored: it is derived from the width and the threshold, and a change of
 * either is pushed to the entries, the logo image and then the geometry. A click travels from the
 * entry to the click callback, then to the selection, which reports to the current-changed
 * callback. The index given out on adding stays an entry's identity, because the list only grows.
 */
#include "ZRStdUI/StdUI/ZRNavList.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <algorithm>

namespace {

constexpr QSize kLogoSize(85, 28);
constexpr QSize kCompactLogoSize(30, 24);
constexpr int kFirstItemY = 60;
constexpr int kItemGap = 8;

} // namespace

ZRNavList::ZRNavList(QWidget *parent)
    : QWidget(parent)
{
    m_logo = new ZRSvgWidget(this);
    m_logo->setPreserveColors(true);
    m_logo->setFixedSize(kLogoSize);
    setMinimumHeight(36);
}

int ZRNavList::addItem(const QString &iconName, const QString &activeIconName, const QString &text)
{
    const int index = int(m_items.size());
    auto *item = new ZRNavItem(this);
    item->setIconName(iconName);
    item->setActiveIconName(activeIconName);
    item->setText(text);
    item->setCompact(isCompact());
    // The captured index stays right because entries are only appended. The click callback runs
    // before the selection moves, so currentIndex() read inside it still gives the previous entry.
    item->setClickedCallback([this, index] {
        if (m_itemClicked)
            m_itemClicked(index);
        setCurrentIndex(index);
    });
    m_items.append(item);
    // Set directly rather than through setCurrentIndex(), which would fire the current-changed
    // callback.
    if (m_currentIndex < 0)
        m_currentIndex = index;
    item->setSelected(index == m_currentIndex);
    // Qt leaves a child hidden if it is created after its parent was shown, so it needs an
    // explicit show.
    item->show();
    relayout();
    return index;
}

int ZRNavList::addItem(const QString &iconName, const QString &text)
{
    return addItem(iconName, QString(), text);
}

bool ZRNavList::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    if (index == m_currentIndex)
        return true;
    // Stored before the callback runs, so that a callback reading currentIndex() gets the new
    // entry.
    m_currentIndex = index;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
    relayout();
    if (m_currentChanged)
        m_currentChanged(index);
    return true;
}

int ZRNavList::currentIndex() const
{
    return m_currentIndex;
}

int ZRNavList::itemCount() const
{
    return int(m_items.size());
}

ZRNavItem *ZRNavList::itemAt(int index) const
{
    // The range check lives here, which lets itemText() and setItemText() take an index outside
    // the list.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QString ZRNavList::itemText(int index) const
{
    const ZRNavItem *item = itemAt(index);
    return item ? item->text() : QString();
}

void ZRNavList::setItemText(int index, const QString &text)
{
    if (ZRNavItem *item = itemAt(index))
        item->setText(text);
}

void ZRNavList::setColors(const ZRNavItem::ZRNavItemColors &colors)
{
    for (ZRNavItem *item : std::as_const(m_items))
        item->setColors(colors);
}

void ZRNavList::setCompactThreshold(int threshold)
{
    if (threshold == m_compactThreshold)
        return;
    m_compactThreshold = threshold;
    applyCompact();
}

int ZRNavList::compactThreshold() const
{
    return m_compactThreshold;
}

bool ZRNavList::isCompact() const
{
    // The threshold itself is not compact: with 120, a width of 119 is compact and 120 is not.
    return m_compactThreshold > 0 && width() < m_compactThreshold;
}

void ZRNavList::setLogoIconName(const QString &name, const QString &compactName)
{
    if (name == m_logoName && compactName == m_compactLogoName)
        return;
    m_logoName = name;
    m_compactLogoName = compactName;
    applyLogoIcon();
    relayout();
}

QString ZRNavList::logoIconName() const
{
    return m_logoName;
}

QString ZRNavList::compactLogoIconName() const
{
    return m_compactLogoName;
}

void ZRNavList::setCurrentChangedCallback(std::function<void(int)> callback)
{
    m_currentChanged = std::move(callback);
}

void ZRNavList::setItemClickedCallback(std::function<void(int)> callback)
{
    m_itemClicked = std::move(callback);
}

void ZRNavList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyCompact();
}

void ZRNavList::applyCompact()
{
    // The entries get their mode first, because relayout() then asks them for their preferred
    // heights.
    const bool compact = isCompact();
    for (ZRNavItem *item : std::as_const(m_items))
        item->setCompact(compact);
    applyLogoIcon();
    relayout();
}

void ZRNavList::applyLogoIcon()
{
    if (!m_logo)
        return;
    const QString name = isCompact() && !m_compactLogoName.isEmpty() ? m_compactLogoName : m_logoName;
    // Runs on each resize, so the image is set again only when the chosen name differs from the
    // one applied last.
    if (!name.isEmpty() && name != m_appliedLogoName) {
        m_appliedLogoName = name;
        m_logo->setSvgName(name);
    }
}

int ZRNavList::compactItemWidth() const
{
    // Leaves 12 pixels on each side up to a cap of 55: width 60 gives 36, width 100 gives 55,
    // width 20 gives 0.
    return std::min(std::max(width() - 24, 0), 55);
}

void ZRNavList::relayout()
{
    int itemWidth = 0;
    int logoOffset = 0;
    if (isCompact()) {
        // The size is fixed before the offset is computed, since the offset reads the logo's width
        // back.
        m_logo->setFixedSize(kCompactLogoSize);
        itemWidth = compactItemWidth();
        logoOffset = (itemWidth - m_logo->width()) / 2;
    } else {
        m_logo->setFixedSize(kLogoSize);
        itemWidth = std::max(width() - 16, 0);
        logoOffset = 12;
    }
    const int left = (width() - itemWidth) / 2;
    // Centres the logo in a 36-high band that starts at 8: height 28 gives y 12, height 24 gives y
    // 14. At width 200 in the wide form, left is 8 and the logo starts at x 20.
    m_logo->setGeometry(left + logoOffset, (36 - m_logo->height()) / 2 + 8, m_logo->width(), m_logo->height());
    int y = kFirstItemY;
    for (ZRNavItem *item : std::as_const(m_items)) {
        const int h = item->preferredHeight();
        item->setGeometry(left, y, itemWidth, h);
        y += h + kItemGap;
    }
}
