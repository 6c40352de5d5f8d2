/*
 * Keeps a list of tabs, lays them out in a row or a column, paints them and turns mouse input into
 * selecting, closing, reordering and renaming. Tab rectangles are not stored: tabRect derives them
 * from texts, font and position, and painting and hit testing both rely on it. The current,
 * hovered, dragged and renamed tabs are held as positions in m_tabs, so their meaning depends on
 * its order and count. Owners hear of user actions through callbacks, which may change the tabs
 * themselves. Colours go from m_colors through applyColors to the resolved tokens used for
 * painting.
 */
#include "ZRStdUI/StdUI/ZRTabBar.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRTabRenameEdit.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kBarHeight = 36;
constexpr int kLeadIn = 8;
constexpr int kButtonSide = 36;
constexpr int kCloseSize = 12;
constexpr int kDragThreshold = 10;
constexpr int kIndicator = 2;
constexpr int kMaxWidgetSize = 16777215;

// Fallbacks for colour fields that are empty or name a token the colour loader does not know.
const QString kDefBackground = QStringLiteral("ct-block-card");
const QString kDefText = QStringLiteral("ct-text-h3");
const QString kDefActiveText = QStringLiteral("ct-text-h1");
const QString kDefHover = QStringLiteral("ct-block-selected");
const QString kDefIndicator = QStringLiteral("ct-block-highlight");
const QString kDefIcon = QStringLiteral("ct-icon-h3");
const QString kDefActiveIcon = QStringLiteral("ct-icon-h1");

// The menu is the bar's child on the heap: should the bar go while the menu
// runs, it takes the menu along and the guard turns null.
void execTabBarMenu(ZRMenu *menu, const QPoint &globalPos)
{
    const QPointer<ZRMenu> guard(menu);
    menu->exec(globalPos);
    delete guard.data();
}

// Paints nothing when the token yields no colour.
void fill(QPainter &painter, const QRect &rect, ZRTokenColor &color)
{
    if (const QColor *c = color.get())
        painter.fillRect(rect, *c);
}

} // namespace

ZRTabBar::ZRTabBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setFixedHeight(kBarHeight);
    resetColorsToDefaults();
}

// The delegated constructor has already fixed the height for the horizontal row; setTabDirection
// lifts that again for kLeft.
ZRTabBar::ZRTabBar(ZRTabDirection direction, QWidget *parent)
    : ZRTabBar(parent)
{
    setTabDirection(direction);
}

ZRTabBar::~ZRTabBar() = default;

bool ZRTabBar::isValidIndex(int index) const
{
    return index >= 0 && index < m_tabs.size();
}

int ZRTabBar::addTab(const QString &text, const QString &icon, bool closeable)
{
    m_tabs.append(Tab{text, icon, closeable, closeable});
    // The first tab becomes current silently: the current-changed callback is called from
    // setCurrentIndex alone.
    if (m_currentIndex < 0)
        m_currentIndex = 0;
    update();
    return int(m_tabs.size()) - 1;
}

int ZRTabBar::addTab(const QString &text, bool closeable)
{
    return addTab(text, QString(), closeable);
}

int ZRTabBar::addTab(const QString &text)
{
    return addTab(text, QString(), false);
}

int ZRTabBar::insertTab(int index, const QString &text)
{
    // An index out of range is clamped, not refused: -3 inserts at the front, and a value past the
    // end appends.
    index = std::clamp(index, 0, int(m_tabs.size()));
    m_tabs.insert(index, Tab{text, QString(), false, false});
    // The same tab stays current. With current index 2, an insertion at 1 moves it to 3, while an
    // insertion at 3 leaves it at 2.
    if (m_currentIndex < 0)
        m_currentIndex = 0;
    else if (m_currentIndex >= index)
        m_currentIndex = std::min(m_currentIndex + 1, int(m_tabs.size()) - 1);
    update();
    return index;
}

// The removal step shared by removeTab and closeTabsExcept. The index must be valid, as it is not
// checked here, and neither the closeable flag nor the close callback is consulted.
void ZRTabBar::takeTab(int index)
{
    m_tabs.removeAt(index);
    // A rename follows its tab; the removed tab's rename ends unfinished.
    remapRename([index](int i) { return i == index ? -1 : (i > index ? i - 1 : i); });
    const int n = int(m_tabs.size());
    // When the list becomes empty, n - 1 gives -1, the value for no current tab that addTab and
    // insertTab test for.
    if (m_currentIndex >= n)
        m_currentIndex = n - 1;
    if (m_hoverIndex >= n)
        m_hoverIndex = -1;
    if (m_closeHoverIndex >= n)
        m_closeHoverIndex = -1;
    update();
}

void ZRTabBar::removeTab(int index)
{
    if (isValidIndex(index))
        takeTab(index);
}

int ZRTabBar::count() const
{
    return int(m_tabs.size());
}

int ZRTabBar::currentIndex() const
{
    return m_currentIndex;
}

QString ZRTabBar::tabText(int index) const
{
    return isValidIndex(index) ? m_tabs[index].text : QString();
}

void ZRTabBar::setTabText(int index, const QString &text)
{
    if (!isValidIndex(index))
        return;
    m_tabs[index].text = text;
    update();
}

QString ZRTabBar::tabIcon(int index) const
{
    return isValidIndex(index) ? m_tabs[index].icon : QString();
}

void ZRTabBar::setTabIcon(int index, const QString &icon)
{
    if (!isValidIndex(index))
        return;
    m_tabs[index].icon = icon;
    update();
}

bool ZRTabBar::isTabCloseable(int index) const
{
    return isValidIndex(index) && m_tabs[index].closeable;
}

void ZRTabBar::setTabCloseable(int index, bool closeable)
{
    if (!isValidIndex(index))
        return;
    // The close button follows the flag here, but setTabShowCloseButton can part the two
    // afterwards: closeTab goes by closeable, while tab width, painting and hit testing go by
    // showCloseButton.
    m_tabs[index].closeable = closeable;
    m_tabs[index].showCloseButton = closeable;
    update();
}

bool ZRTabBar::isTabShowCloseButton(int index) const
{
    return isValidIndex(index) && m_tabs[index].showCloseButton;
}

void ZRTabBar::setTabShowCloseButton(int index, bool show)
{
    if (!isValidIndex(index))
        return;
    m_tabs[index].showCloseButton = show;
    update();
}

void ZRTabBar::setTabDirection(ZRTabDirection direction)
{
    m_direction = direction;
    // setFixedHeight had set both the minimum and the maximum height, so both are opened again for
    // a column that may grow.
    if (direction == ZRTabDirection::kLeft) {
        setMinimumSize(0, 0);
        setMaximumSize(kMaxWidgetSize, kMaxWidgetSize);
    } else {
        setFixedHeight(kBarHeight);
        setMaximumWidth(kMaxWidgetSize);
        setMinimumWidth(0);
    }
    update();
}

ZRTabBar::ZRTabDirection ZRTabBar::tabDirection() const
{
    return m_direction;
}

void ZRTabBar::setCompactThreshold(int threshold)
{
    if (threshold == m_compactThreshold)
        return;
    m_compactThreshold = threshold;
    updateGeometry();
    update();
}

int ZRTabBar::compactThreshold() const
{
    return m_compactThreshold;
}

bool ZRTabBar::isCompact() const
{
    // A threshold of 0 or less turns the compact mode off. The comparison is strict: with a
    // threshold of 100, a width of 99 is compact and 100 is not.
    return m_compactThreshold > 0 && width() < m_compactThreshold;
}

void ZRTabBar::setAddButtonVisible(bool visible)
{
    if (visible == m_addVisible)
        return;
    m_addVisible = visible;
    update();
}

bool ZRTabBar::isAddButtonVisible() const
{
    return m_addVisible;
}

void ZRTabBar::setTabsReorderable(bool reorderable)
{
    m_reorderable = reorderable;
}

bool ZRTabBar::isTabsReorderable() const
{
    return m_reorderable;
}

void ZRTabBar::setColors(const ZRTabBarColors &colors)
{
    m_colors = colors;
    applyColors();
    m_iconCache.clear();
    update();
}

ZRTabBar::ZRTabBarColors ZRTabBar::colors() const
{
    return m_colors;
}

QColor ZRTabBar::bgColor() const
{
    return m_background.value();
}

QColor ZRTabBar::textColor() const
{
    return m_activeText.value();
}

QSize ZRTabBar::sizeHint() const
{
    if (m_direction == ZRTabDirection::kLeft)
        return QSize(isCompact() ? 64 : 144, 200);
    return QSize(200, kBarHeight);
}

// ---- geometry ----

int ZRTabBar::tabWidth(int index) const
{
    const Tab &tab = m_tabs[index];
    // A close button adds 20 pixels to the 32 of padding: a 60 pixel text makes a tab of 92
    // without it and 112 with it. The index is not checked.
    return fontMetrics().horizontalAdvance(tab.text) + (tab.showCloseButton ? 52 : 32);
}

QRect ZRTabBar::tabRect(int index) const
{
    if (!isValidIndex(index))
        return QRect();
    if (m_direction == ZRTabDirection::kLeft) {
        // Rows share one height of at least 48. A font height of 14 gives 46 and is raised to 48,
        // so tab 2 starts at y 96; a font height of 20 gives 52.
        const int h = std::max(48, fontMetrics().height() + 32);
        return QRect(0, index * h, width(), h);
    }
    // The widths of the tabs before it add up: after tabs of 92 and 112, tab 2 starts at 8 + 92 +
    // 112 = 212.
    int x = kLeadIn;
    for (int j = 0; j < index; ++j)
        x += tabWidth(j);
    return QRect(x, 0, tabWidth(index), height());
}

int ZRTabBar::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

QRect ZRTabBar::closeButtonRect(int index) const
{
    // A null QRect contains no point, so hit tests can go through the tabs without asking first
    // whether they have a button.
    if (!isValidIndex(index) || !m_tabs[index].showCloseButton)
        return QRect();
    const QRect r = tabRect(index);
    // QRect::right is the last pixel inside. A tab at x 8 with width 112 has right 119, so the
    // button covers x 99 to 110.
    return QRect(r.right() - 20, r.center().y() - 6, kCloseSize, kCloseSize);
}

QRect ZRTabBar::addButtonRect() const
{
    if (!m_addVisible || m_tabs.isEmpty())
        return QRect();
    return QRect(tabRect(int(m_tabs.size()) - 1).right(), (height() - kButtonSide) / 2, kButtonSide, kButtonSide);
}

QRect ZRTabBar::moreButtonRect() const
{
    if (m_direction == ZRTabDirection::kLeft)
        return QRect();
    return QRect(width() - kButtonSide, 0, kButtonSide, height());
}

int ZRTabBar::computeVisibleCount() const
{
    const int n = int(m_tabs.size());
    if (m_direction == ZRTabDirection::kLeft)
        return n;
    // Room for the "..." button is set aside even when the tabs fit. At width 300 the room is 264,
    // so of three tabs of 92 the first two count, as 276 is too much. The result is a number of
    // leading tabs; the rest go to the overflow menu.
    const int room = width() - kButtonSide;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += tabWidth(i);
        if (sum > room)
            return i;
    }
    return n;
}

// ---- colours and icons ----

void ZRTabBar::resetColorsToDefaults()
{
    m_colors = ZRTabBarColors{kDefBackground, kDefText, kDefActiveText, kDefHover, kDefIndicator, {}, {}, {}};
    applyColors();
}

// An empty token or the fallback itself skips the lookup, so the warning is logged just for a
// token that was set and that the loader does not know.
QString ZRTabBar::resolvedToken(const QString &token, const QString &fallback, const char *fieldName)
{
    if (token.isEmpty() || token == fallback)
        return fallback;
    if (ZRColorLoader::instance().getColor(token).isEmpty()) {
        ZRLOG_WARN(StdUI, "ZRTabBar: 颜色 token 未定义，已回退默认值。field={}, token={}, fallback={}", fieldName, token,
                   fallback);
        return fallback;
    }
    return token;
}

// m_colors keeps the tokens as they were given and the resolved ones go into separate members, so
// a token that is unknown now gets another try at the next style change.
void ZRTabBar::applyColors()
{
    m_background.setToken(resolvedToken(m_colors.background, kDefBackground, "background"));
    m_text.setToken(resolvedToken(m_colors.text, kDefText, "text"));
    m_activeText.setToken(resolvedToken(m_colors.activeText, kDefActiveText, "activeText"));
    m_hover.setToken(resolvedToken(m_colors.hover, kDefHover, "hover"));
    m_indicator.setToken(resolvedToken(m_colors.indicator, kDefIndicator, "indicator"));
    // An empty selectedBg means no fill behind the current tab. An unknown token ends up empty as
    // well, and paintEvent tests for that.
    m_selectedBg.setToken(m_colors.selectedBg.isEmpty() ? QString()
                                                        : resolvedToken(m_colors.selectedBg, QString(), "selectedBg"));
    m_iconToken = resolvedToken(m_colors.icon, kDefIcon, "icon");
    m_activeIconToken = resolvedToken(m_colors.activeIcon, kDefActiveIcon, "activeIcon");
}

// Builds the close and add icons at the first paint that needs them. The three pointers are null
// until then, so painting calls this before using them, and changeEvent refreshes them only once
// m_renderersLoaded is set.
void ZRTabBar::loadCachedRenderers()
{
    if (m_renderersLoaded)
        return;
    const ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    const QString closeUrl = urls.imageUrl(QStringLiteral("icon_close_12.svg"));
    m_closeNormal = std::make_unique<ZRSvgIconRenderer>(false);
    m_closeNormal->setColorStyle(FIconColorStyle::H2);
    m_closeNormal->add(closeUrl, FSvgIconSize::Size12);
    m_closeHovered = std::make_unique<ZRSvgIconRenderer>(false);
    m_closeHovered->setColorStyle(FIconColorStyle::H1);
    m_closeHovered->add(closeUrl, FSvgIconSize::Size12);
    m_addIcon = std::make_unique<ZRSvgIconRenderer>(false);
    m_addIcon->setColorStyle(FIconColorStyle::H2);
    m_addIcon->add(urls.imageUrl(QStringLiteral("icon_add_16.svg")), FSvgIconSize::Size16);
    m_renderersLoaded = true;
}

ZRTabBar::RendererPtr ZRTabBar::iconRenderer(const QString &name, const QString &colorToken)
{
    if (name.isEmpty())
        return nullptr;
    // The colour is part of the key, so an icon shown both on the current tab and on another takes
    // two entries.
    const QString key = name + QLatin1Char('|') + colorToken;
    if (const auto it = m_iconCache.constFind(key); it != m_iconCache.constEnd())
        return *it;
    auto renderer = std::make_shared<ZRSvgIconRenderer>(false);
    renderer->setColorToken(colorToken);
    renderer->add(ZRUiResUrlTranslator::instance().imageUrl(name), FSvgIconSize::SizeLarge);
    // A file that did not load is tried again at the next paint.
    if (!renderer->isValid())
        return nullptr;
    m_iconCache.insert(key, renderer);
    return renderer;
}

// ---- painting ----

void ZRTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fill(painter, rect(), m_background);

    const bool compact = isCompact();
    const int n = int(m_tabs.size());
    const int visible = computeVisibleCount();
    const int s = m_dragSource;
    const int t = m_dropIndex;
    const bool shifting = m_dragging && isValidIndex(s) && isValidIndex(t) && s != t;
    const bool vertical = m_direction == ZRTabDirection::kLeft;
    int shift = 0;
    // Tabs between the old and the new place move by the dragged tab's size to show the order
    // after the drop. Dragging tab 1, 92 wide, to 3 moves tabs 2 and 3 left by 92; dragging 3 to 1
    // moves tabs 1 and 2 right by the width of 3.
    if (shifting) {
        const int extent = vertical ? tabRect(s).height() : tabRect(s).width();
        shift = s < t ? -extent : extent;
    }

    for (int i = 0; i < std::min(n, visible); ++i) {
        const Tab &tab = m_tabs[i];
        QRect r = tabRect(i);
        if (shifting) {
            // Its old place stays open; the dragged tab is drawn after the loop so that it lies
            // above the others.
            if (i == s)
                continue;
            if ((s < t && i > s && i <= t) || (s > t && i >= t && i < s))
                r.translate(vertical ? QPoint(0, shift) : QPoint(shift, 0));
        }
        const bool current = i == m_currentIndex;
        // The current tab does not count as hovered, so it keeps its selected fill under the
        // pointer.
        const bool hovered = i == m_hoverIndex && !current;
        if (hovered)
            fill(painter, r, m_hover);
        else if (current && !m_selectedBg.token().isEmpty())
            fill(painter, r, m_selectedBg);

        // Caption, icon and indicator are left out for the tab being renamed, whose area
        // renameRect hands out.
        if (i != m_renameIndex) {
            // In compact mode an icon replaces the caption. A tab without one shows its text,
            // shortened to fit.
            if (compact && !tab.icon.isEmpty()) {
                if (const RendererPtr icon = iconRenderer(tab.icon, current ? m_activeIconToken : m_iconToken)) {
                    const QRect iconRect(r.x() + (r.width() - 20) / 2, r.y() + (r.height() - 20) / 2, 20, 20);
                    icon->render(&painter, QRectF(iconRect), FWidgetState::Normal);
                }
            } else {
                painter.setPen(current ? m_activeText.value() : m_text.value());
                QRect textRect = r;
                if (tab.showCloseButton)
                    textRect.setRight(r.right() - 20);
                QString caption = tab.text;
                if (compact) {
                    textRect.adjust(4, 0, -4, 0);
                    caption = fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width());
                }
                painter.drawText(textRect, Qt::AlignCenter, caption);
            }
            if (current) {
                // The bar lies on the right edge of a row and on the bottom edge of a horizontal
                // tab. There it is 32 shorter than the tab, the same 32 as the padding in
                // tabWidth, so without a close button it is as wide as the text.
                const QRect bar = m_direction == ZRTabDirection::kLeft
                                      ? QRect(r.right() - kIndicator, r.y() + 8, kIndicator, r.height() - 16)
                                      : QRect(r.x() + 16, r.bottom() - kIndicator, r.width() - 32, kIndicator);
                fill(painter, bar, m_indicator);
            }
        }
        if (tab.showCloseButton && (hovered || current)) {
            loadCachedRenderers();
            const ZRSvgIconRenderer *close = i == m_closeHoverIndex ? m_closeHovered.get() : m_closeNormal.get();
            close->render(&painter, QRectF(closeButtonRect(i)), FWidgetState::Normal);
        }
    }

    if (m_dragging && s >= 0 && s < n) {
        // The tab follows the pointer along the layout axis alone.
        const QRect r = tabRect(s).translated(vertical ? QPoint(0, m_dragOffset) : QPoint(m_dragOffset, 0));
        painter.save();
        painter.setOpacity(0.85);
        fill(painter, r, m_hover);
        painter.setPen(m_activeText.value());
        painter.drawText(r, Qt::AlignCenter, m_tabs[s].text);
        painter.restore();
    }

    if (m_addVisible && n > 0 && m_direction == ZRTabDirection::kHorizontal) {
        loadCachedRenderers();
        const QRect add = addButtonRect();
        if (m_addHovered)
            fill(painter, add, m_hover);
        m_addIcon->render(&painter, QRectF(add.adjusted(6, 6, -6, -6)), FWidgetState::Normal);
    }

    if (visible < n && m_direction == ZRTabDirection::kHorizontal) {
        const QRect more = moreButtonRect();
        if (m_hoverIndex == -2)
            fill(painter, more, m_hover);
        painter.setPen(m_text.value());
        painter.drawText(more, Qt::AlignCenter, QStringLiteral("..."));
    }
}

void ZRTabBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        applyColors();
        // Entries are keyed by token name, and the same name may now stand for another colour, so
        // the old renderers cannot be reused.
        m_iconCache.clear();
        if (m_renderersLoaded) {
            m_closeNormal->refreshRenderer();
            m_closeHovered->refreshRenderer();
            m_addIcon->refreshRenderer();
        }
        update();
    }
    QWidget::changeEvent(event);
}

// ---- operations ----

void ZRTabBar::setAddButtonCallback(std::function<void()> callback)
{
    m_addCallback = std::move(callback);
}

void ZRTabBar::setCurrentChangedCallback(std::function<void(int)> callback)
{
    m_currentChanged = std::move(callback);
}

void ZRTabBar::setTabCloseRequestedCallback(std::function<bool(int)> callback)
{
    m_closeRequested = std::move(callback);
}

// A callback set here takes the place of the built-in menu of showContextMenu.
void ZRTabBar::setTabContextMenuCallback(std::function<void(int, QPoint)> callback)
{
    m_contextMenu = std::move(callback);
}

void ZRTabBar::setTabMovedCallback(std::function<void(int, int)> callback)
{
    m_moved = std::move(callback);
}

// This callback also opens renaming to the user: without it a double click does nothing and the
// built-in menu has no rename entry.
void ZRTabBar::setTabRenameStartedCallback(std::function<void(int, QString, QRect)> callback)
{
    m_renameStarted = std::move(callback);
}

void ZRTabBar::setTabRenamedCallback(std::function<void(int, QString)> callback)
{
    m_renamed = std::move(callback);
}

void ZRTabBar::setCurrentIndex(int index)
{
    if (!isValidIndex(index) || index == m_currentIndex)
        return;
    // Stored before the callback runs, so that currentIndex already gives the new tab there.
    m_currentIndex = index;
    update();
    if (m_currentChanged)
        m_currentChanged(index);
}

// Closing asks first: the tab must be closeable, and a close callback that returns false keeps it.
// removeTab skips both questions.
void ZRTabBar::closeTab(int index)
{
    if (!isValidIndex(index) || !m_tabs[index].closeable)
        return;
    const int before = count();
    if (m_closeRequested && !m_closeRequested(index))
        return;
    // A callback that removed the tab itself leaves nothing more to remove.
    if (count() == before)
        removeTab(index);
}

void ZRTabBar::closeTabsExcept(int keep)
{
    // Goes from the end so that a removal does not shift the tabs still to be visited. The size is
    // tested again in the loop because a callback may have taken several tabs at once.
    for (int i = int(m_tabs.size()) - 1; i >= 0; --i) {
        if (i == keep || i >= m_tabs.size() || !m_tabs[i].closeable)
            continue;
        const int before = count();
        if (m_closeRequested)
            m_closeRequested(i);
        // Removed by the callback itself: take nothing more.
        if (count() == before)
            takeTab(i);
        // The kept tab moves down when one before it goes. With four tabs and keep 2, tab 3 goes,
        // 2 is passed over, removing 1 makes keep 1, and removing 0 makes it 0.
        if (i < keep)
            --keep;
    }
}

void ZRTabBar::closeOtherTabs(int keep)
{
    if (isValidIndex(keep))
        closeTabsExcept(keep);
}

void ZRTabBar::closeAllTabs()
{
    // No index equals -1, so no tab is spared but those that are not closeable.
    closeTabsExcept(-1);
}

void ZRTabBar::moveTab(int from, int to)
{
    if (!isValidIndex(from) || !isValidIndex(to) || from == to)
        return;
    m_tabs.move(from, to);
    // Maps an old position to the new one. A move from 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2, and
    // leaves the others. The same tab stays current, so the current-changed callback is not
    // called.
    const auto follow = [from, to](int i) {
        if (i == from)
            return to;
        if (from < i && i <= to)
            return i - 1;
        if (to <= i && i < from)
            return i + 1;
        return i;
    };
    m_currentIndex = follow(m_currentIndex);
    remapRename(follow);
    if (m_moved)
        m_moved(from, to);
    update();
}

void ZRTabBar::startTabRename(int index)
{
    if (!isValidIndex(index))
        return;
    // A rename still running is dropped without taking over its text.
    if (m_renameIndex >= 0)
        cancelTabRename();
    // Set before the callback, so that renameIndex and renameRect already answer for this tab
    // there.
    m_renameIndex = index;
    update();
    if (m_renameStarted)
        m_renameStarted(index, m_tabs[index].text, tabRect(index));
}

// Carries a running rename along when tabs change places. The map takes an old index and returns
// the new one, or -1 for a tab that is gone, which ends the rename. The edit gets the same map, so
// both keep to one tab.
void ZRTabBar::remapRename(const std::function<int(int)> &map)
{
    if (m_renameIndex >= 0)
        m_renameIndex = map(m_renameIndex);
    if (m_renameEdit)
        m_renameEdit->followTab(map);
}

void ZRTabBar::finishTabRename(const QString &name)
{
    if (m_renameIndex < 0)
        return;
    const int index = m_renameIndex;
    const QString trimmed = name.trimmed();
    // Cleared before the callback, which therefore finds no rename running and may start another.
    m_renameIndex = -1;
    // The trimmed name counts. An empty one, or the old text with spaces around it, ends the
    // rename without a change and without the callback.
    if (isValidIndex(index) && !trimmed.isEmpty() && trimmed != m_tabs[index].text) {
        m_tabs[index].text = trimmed;
        if (m_renamed)
            m_renamed(index, trimmed);
    }
    update();
}

void ZRTabBar::cancelTabRename()
{
    m_renameIndex = -1;
    update();
}

bool ZRTabBar::isTabRenaming() const
{
    return m_renameIndex >= 0;
}

int ZRTabBar::renameIndex() const
{
    return m_renameIndex;
}

QRect ZRTabBar::renameRect() const
{
    // With no rename running the index is -1, and tabRect returns a null rectangle for it.
    return tabRect(m_renameIndex);
}

// ---- interaction ----

void ZRTabBar::showOverflowMenu()
{
    auto *menu = new ZRMenu(this);
    for (int i = computeVisibleCount(); i < m_tabs.size(); ++i) {
        QAction *action = menu->addAction(m_tabs[i].text);
        // The action holds a position, and the tabs may change while the menu is open, so the
        // range is tested again when it fires.
        connect(action, &QAction::triggered, this, [this, i] {
            if (i < m_tabs.size() && i != m_currentIndex)
                setCurrentIndex(i);
        });
    }
    execTabBarMenu(menu, mapToGlobal(QPoint(width() - kButtonSide, height())));
}

void ZRTabBar::showContextMenu(int index, const QPoint &globalPos)
{
    // The index must be valid, since the closeable flag is read without a check; mousePressEvent
    // calls this after tabAt has found a tab.
    auto *menu = new ZRMenu(this);
    QAction *close = menu->addAction(QStringLiteral("关闭"));
    close->setEnabled(m_tabs[index].closeable);
    connect(close, &QAction::triggered, this, [this, index] { closeTab(index); });
    QAction *others = menu->addAction(QStringLiteral("关闭其他"));
    others->setEnabled(m_tabs.size() > 1);
    connect(others, &QAction::triggered, this, [this, index] { closeOtherTabs(index); });
    menu->addSeparator();
    if (m_renameStarted) {
        QAction *rename = menu->addAction(QStringLiteral("重命名"));
        connect(rename, &QAction::triggered, this, [this, index] { startTabRename(index); });
    }
    execTabBarMenu(menu, globalPos);
}

void ZRTabBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // The add and "..." buttons come before the tabs, because tabAt also looks at tabs past the
    // visible count, whose rectangles can reach into those areas.
    if (left && m_addVisible && addButtonRect().contains(pos)) {
        if (m_addCallback)
            m_addCallback();
        return;
    }
    // The "..." button exists only while some tabs do not fit.
    if (left && computeVisibleCount() < m_tabs.size() && moreButtonRect().contains(pos)) {
        showOverflowMenu();
        return;
    }
    const int index = tabAt(pos);
    if (event->button() == Qt::RightButton) {
        if (index < 0)
            return;
        const QPoint global = event->globalPosition().toPoint();
        if (m_contextMenu)
            m_contextMenu(index, global);
        else
            showContextMenu(index, global);
        return;
    }
    if (!left)
        return;
    // Close buttons are tested before the selection, so pressing one does not first make its tab
    // current.
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (closeButtonRect(i).contains(pos)) {
            closeTab(i);
            return;
        }
    }
    if (index < 0)
        return;
    if (index != m_currentIndex)
        setCurrentIndex(index);
    // Just the start of a possible drag is noted. m_dragging waits for the threshold in
    // mouseMoveEvent, so a plain click does not move a tab.
    if (m_reorderable) {
        m_pressPos = pos;
        m_dragSource = index;
        m_dragging = false;
    }
}

void ZRTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_reorderable && (event->buttons() & Qt::LeftButton) && m_dragSource >= 0) {
        if (!m_dragging) {
            const QPoint d = pos - m_pressPos;
            // The larger of the two distances counts, and strictly: 10 pixels are still a click,
            // 11 start a drag.
            if (std::max(std::abs(d.x()), std::abs(d.y())) > kDragThreshold)
                m_dragging = true;
        }
        if (m_dragging) {
            // Tabs line up along x on top and along y down the left side.
            const bool vertical = m_direction == ZRTabDirection::kLeft;
            m_dragOffset = vertical ? pos.y() - m_pressPos.y() : pos.x() - m_pressPos.x();
            m_dropIndex = tabAt(pos);
            // Off the tabs the drop still gets a place: past the last tab it is the last one,
            // anywhere else, such as in the lead-in before the first tab, it is 0.
            if (m_dropIndex < 0) {
                const int last = int(m_tabs.size()) - 1;
                const QRect lastRect = tabRect(last);
                const bool pastLast = vertical ? pos.y() > lastRect.bottom() : pos.x() > lastRect.right();
                m_dropIndex = (last >= 0 && pastLast) ? last : 0;
            }
            update();
            return;
        }
    }
    hoverAt(pos);
}

// m_hoverIndex holds a tab index or a mark: -1 for nothing, -2 for the "..." area and -3 for the
// add button. The marks are settled first, and tabs are looked up only when neither applies.
void ZRTabBar::hoverAt(const QPoint &pos)
{
    int closeHover = -1;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (closeButtonRect(i).contains(pos)) {
            closeHover = i;
            break;
        }
    }
    if (closeHover != m_closeHoverIndex) {
        m_closeHoverIndex = closeHover;
        update();
    }
    if (m_addVisible) {
        const bool overAdd = addButtonRect().contains(pos);
        if (overAdd != m_addHovered) {
            m_addHovered = overAdd;
            // Leaving the add button puts the mark back to -1; with -3 still in place the tab
            // lookup further down would be skipped.
            m_hoverIndex = overAdd ? -3 : -1;
            update();
        }
        if (overAdd)
            return;
    }
    if (moreButtonRect().contains(pos)) {
        if (m_hoverIndex != -2) {
            m_hoverIndex = -2;
            update();
        }
    } else if (m_hoverIndex == -2) {
        m_hoverIndex = -1;
        update();
    }
    if (m_hoverIndex == -2 || m_hoverIndex == -3)
        return;
    const int index = tabAt(pos);
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
}

void ZRTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasDragging = m_dragging;
    // Must come before the drag fields are reset, as both indexes are read here. A drop on the
    // tab's own place moves nothing.
    if (m_dragging && isValidIndex(m_dragSource) && isValidIndex(m_dropIndex) && m_dragSource != m_dropIndex)
        moveTab(m_dragSource, m_dropIndex);
    m_dragging = false;
    m_dragSource = -1;
    m_dropIndex = -1;
    m_dragOffset = 0;
    if (!wasDragging) {
        update();
        return;
    }
    // Moves during a drag do not reach hoverAt, and the drop may have put another tab under the
    // pointer, so the hover is looked up afresh.
    m_hoverIndex = tabAt(event->position().toPoint());
    m_closeHoverIndex = -1;
    update();
}

void ZRTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_renameStarted)
        return;
    const int index = tabAt(event->position().toPoint());
    if (index >= 0)
        startTabRename(index);
}

void ZRTabBar::leaveEvent(QEvent *event)
{
    m_hoverIndex = -1;
    m_closeHoverIndex = -1;
    m_addHovered = false;
    update();
    QWidget::leaveEvent(event);
}

bool ZRTabBar::event(QEvent *event)
{
    // Compact captions may be shortened or replaced by an icon, so the tooltip gives the full
    // text. Returning true keeps the event from the base class.
    if (event->type() == QEvent::ToolTip && isCompact()) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = tabAt(help->pos());
        if (index >= 0 && !m_tabs[index].text.isEmpty())
            QToolTip::showText(help->globalPos(), zrPlainToolTip(m_tabs[index].text), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ZRTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_compactThreshold > 0)
        update();
    // A rename ends unfinished when its tab no longer fits: if the visible count falls to 2, a
    // rename of tab 2 stops, and a later finishTabRename returns at once.
    if (m_renameIndex >= 0 && m_renameIndex >= computeVisibleCount()) {
        m_renameIndex = -1;
        update();
    }
}
