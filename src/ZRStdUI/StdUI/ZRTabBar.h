#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class ZRSvgIconRenderer;
class ZRTabRenameEdit;

// A painted strip of document tabs along the top (36 high) or stacked down
// the left side: close buttons, an add button after the last tab, a "..."
// button that lists the tabs that do not fit, a 2 px indicator on the current
// tab and, below a width threshold, tab icons instead of captions. Reports
// through callbacks, not signals. Removing a tab in front of the current one
// keeps the current index number (it then names the tab that followed); an
// owner that pairs tabs with pages has to follow that itself.
class ZRSTDUI_EXPORT ZRTabBar : public QWidget
{
    Q_OBJECT
public:
    enum class ZRTabDirection {
        kHorizontal = 0,
        kLeft = 1,
    };
    Q_ENUM(ZRTabDirection)

    // Colour tokens by role; an empty member uses the role's default.
    struct ZRTabBarColors
    {
        QString background;
        QString text;
        QString activeText;
        QString hover;
        QString indicator;
        QString selectedBg;
        QString icon;
        QString activeIcon;
    };

    explicit ZRTabBar(QWidget *parent = nullptr);
    explicit ZRTabBar(ZRTabDirection direction, QWidget *parent = nullptr);
    ~ZRTabBar() override;

    // The first tab added or inserted becomes current without a callback.
    int addTab(const QString &text, const QString &icon, bool closeable);
    int addTab(const QString &text, bool closeable);
    int addTab(const QString &text);
    // The index is clamped to [0, count]; the current tab stays current.
    int insertTab(int index, const QString &text);
    // No veto, no callback; the current index keeps its number unless it
    // falls off the end.
    void removeTab(int index);
    int count() const;
    int currentIndex() const;

    QString tabText(int index) const;
    void setTabText(int index, const QString &text);
    QString tabIcon(int index) const;
    void setTabIcon(int index, const QString &icon);
    bool isTabCloseable(int index) const;
    // Also shows or hides the close button.
    void setTabCloseable(int index, bool closeable);
    bool isTabShowCloseButton(int index) const;
    void setTabShowCloseButton(int index, bool show);

    void setTabDirection(ZRTabDirection direction);
    ZRTabDirection tabDirection() const;
    // 0 or less: never compact.
    void setCompactThreshold(int threshold);
    int compactThreshold() const;
    bool isCompact() const;
    void setAddButtonVisible(bool visible);
    bool isAddButtonVisible() const;
    void setTabsReorderable(bool reorderable);
    bool isTabsReorderable() const;
    void setColors(const ZRTabBarColors &colors);
    // The stored set, not the resolved tokens.
    ZRTabBarColors colors() const;
    QColor bgColor() const;
    // The caption colour of the current tab.
    QColor textColor() const;

    void setAddButtonCallback(std::function<void()> callback);
    void setCurrentChangedCallback(std::function<void(int)> callback);
    // Returning false keeps the tab (closeTab only).
    void setTabCloseRequestedCallback(std::function<bool(int)> callback);
    void setTabContextMenuCallback(std::function<void(int, QPoint)> callback);
    void setTabMovedCallback(std::function<void(int, int)> callback);
    // Its presence also enables renaming by double click and from the menu.
    void setTabRenameStartedCallback(std::function<void(int, QString, QRect)> callback);
    void setTabRenamedCallback(std::function<void(int, QString)> callback);

    void setCurrentIndex(int index);
    // Asks the close-requested callback, which may veto.
    void closeTab(int index);
    // Notify without asking, then remove every other closeable tab.
    void closeOtherTabs(int keep);
    void closeAllTabs();
    // Never calls the current-changed callback.
    void moveTab(int from, int to);
    void startTabRename(int index);
    // Trimmed; an empty or unchanged name keeps the caption.
    void finishTabRename(const QString &name);
    void cancelTabRename();
    bool isTabRenaming() const;
    int renameIndex() const;
    QRect renameRect() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ZRTabRenameEdit;
    friend struct ZRTabBarPeer; // tests read the geometry and hover state

    struct Tab
    {
        QString text;
        QString icon;
        bool closeable = false;
        bool showCloseButton = false;
    };
    using RendererPtr = std::shared_ptr<ZRSvgIconRenderer>;

    bool isValidIndex(int index) const;
    int tabWidth(int index) const;
    QRect tabRect(int index) const;
    int tabAt(const QPoint &pos) const;
    int computeVisibleCount() const;
    QRect closeButtonRect(int index) const;
    QRect addButtonRect() const;
    QRect moreButtonRect() const;
    void resetColorsToDefaults();
    void applyColors();
    static QString resolvedToken(const QString &token, const QString &fallback, const char *fieldName);
    void loadCachedRenderers();
    RendererPtr iconRenderer(const QString &name, const QString &colorToken);
    // Removal without callbacks: the index clamping shared by every close.
    void takeTab(int index);
    // Moves the rename index and the rename editor's tab along with a
    // removal or a move; -1 ends the rename.
    void remapRename(const std::function<int(int)> &map);
    void closeTabsExcept(int keep);
    void showOverflowMenu();
    void showContextMenu(int index, const QPoint &globalPos);
    void hoverAt(const QPoint &pos);

    QList<Tab> m_tabs;
    int m_currentIndex = -1;
    int m_hoverIndex = -1;
    int m_closeHoverIndex = -1;
    int m_renameIndex = -1;
    // The editor that last started editing one of these tabs.
    QPointer<ZRTabRenameEdit> m_renameEdit;
    std::function<void(int, QString, QRect)> m_renameStarted;
    bool m_reorderable = false;
    bool m_dragging = false;
    int m_dragSource = -1;
    int m_dropIndex = -1;
    QPoint m_pressPos;
    int m_dragOffset = 0;
    // Resolved on first use, also from the const colour getters.
    mutable ZRTokenColor m_background;
    ZRTokenColor m_text;
    mutable ZRTokenColor m_activeText;
    ZRTokenColor m_hover;
    ZRTokenColor m_indicator;
    ZRTokenColor m_selectedBg;
    int m_compactThreshold = 0;
    ZRTabBarColors m_colors;
    // The icon colours of m_colors, resolved with their fallbacks.
    QString m_iconToken;
    QString m_activeIconToken;
    std::unique_ptr<ZRSvgIconRenderer> m_closeNormal;
    std::unique_ptr<ZRSvgIconRenderer> m_closeHovered;
    std::unique_ptr<ZRSvgIconRenderer> m_addIcon;
    QMap<QString, RendererPtr> m_iconCache;
    bool m_renderersLoaded = false;
    bool m_addVisible = false;
    bool m_addHovered = false;
    std::function<void()> m_addCallback;
    std::function<void(int)> m_currentChanged;
    std::function<bool(int)> m_closeRequested;
    std::function<void(int, QPoint)> m_contextMenu;
    std::function<void(int, QString)> m_renamed;
    std::function<void(int, int)> m_moved;
    ZRTabDirection m_direction = ZRTabDirection::kHorizontal;
};
