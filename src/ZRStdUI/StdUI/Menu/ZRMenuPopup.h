#pragma once

#include "ZRStdUI/StdUI/Menu/ZRMenuRow.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QVariant>

// The application's popup menu: a translucent frameless popup window with a
// rounded, shadowed panel of menu rows built from plain item records, with
// chained sub-menus, check marks, a scrolled viewport with a thin indicator,
// and hover (across the whole chain) and keyboard navigation. Callers pick a
// style preset, open it at a point or under a trigger, and listen to
// itemChosen and itemToggled.
class ZRSTDUI_EXPORT ZRMenuPopup : public QFrame
{
    Q_OBJECT
public:
    enum ZRMenuAnchor {
        kLeft = 0,
        kRight = 1,
        kCenter = 2,
    };
    Q_ENUM(ZRMenuAnchor)

    struct Item
    {
        QString text;
        QString hint;
        ZRMenuRow::ZRMenuRowLeading leading = ZRMenuRow::kNone;
        QString iconName;
        bool checked = false;
        // Activating toggles checked instead of choosing the item.
        bool checkable = false;
        bool enabled = true;
        QVariant data;
        // Non-empty: the item opens a sub-menu.
        QList<Item> children;
    };

    struct ZRMenuPopupStyle
    {
        int insetV = 4;
        int insetH = 6;
        int rowSpacing = 0;
        int radius = 4;
        QString backgroundKey = QStringLiteral("ct-block-prominent");
        // The menus' own edge: in the dark skin the list line has the
        // panel's colour and would leave the menu without one.
        QString borderKey = QStringLiteral("ct-line-menu");
        bool borderVisible = true;
        bool shadowEnabled = true;
        QString shadowKey = QStringLiteral("ct-shadow-soft");
        int shadowBlur = 16;
        // Carried with the style; the top shadow margin is a fixed 8.
        int shadowOffsetY = 8;
        int fixedWidth = 0;
        int minWidth = 0;
        int maxWidth = 200;
        int maxVisibleRows = 0;
        int subMenuGap = 0;
        bool subMenuNoSlot = false;
        bool clampToScreen = true;
        bool pointingCursor = false;
        ZRMenuRow::ZRMenuRowStyle row;

        // Drop-down menus of functions; the base of the next three.
        static ZRMenuPopupStyle functionCaliber();
        // Selection lists (the combo box's).
        static ZRMenuPopupStyle selectCaliber();
        static ZRMenuPopupStyle accountCaliber();
        static ZRMenuPopupStyle currencyCaliber();
        // Card menus: larger rows, not clamped to the screen.
        static ZRMenuPopupStyle cardCaliber();
    };

    explicit ZRMenuPopup(QWidget *parent = nullptr);
    ~ZRMenuPopup() override;

    // Applied at once; no comparison with the old style.
    void setPopupStyle(const ZRMenuPopupStyle &style);
    const ZRMenuPopupStyle &popupStyle() const;
    // False where the screen cannot compose (decided when made): an opaque
    // window with a square panel and no shadow margin.
    bool isTranslucent() const { return m_translucent; }

    // Lays the rows out for the items without opening (also measures the panel).
    void prepare(const QList<Item> &items);
    QSize panelSize() const;
    // In panel coordinates; null for an index outside the rows.
    QRect rowGeometry(int row) const;

    // The panel's top-left at the screen point, kept on the screen.
    void popupAt(const QPoint &pos, const QList<Item> &items);
    // Under (or above, without room below) the screen rectangle, gap pixels away.
    void popupUnder(const QRect &trigger, const QList<Item> &items, ZRMenuAnchor anchor, int gap);
    // The widget's screen rectangle; nothing for null.
    void popupUnder(QWidget *trigger, const QList<Item> &items, ZRMenuAnchor anchor, int gap);
    // The placement rule of popupUnder; an empty available area clamps nothing.
    static QPoint panelTopLeftFor(const QRect &trigger, const QSize &panel, ZRMenuAnchor anchor, int gap,
                                  const QRect &available);

    // The first item (or child one level deep) whose data equals data; false when none.
    bool setItemChecked(const QVariant &data, bool checked);
    // Closes the open sub-menus and this popup.
    void closeAll();

Q_SIGNALS:
    // A plain item was activated here or in a sub-menu below.
    void itemChosen(const QVariant &data);
    // A checkable item was activated here or below; checked is its new state.
    void itemToggled(const QVariant &data, bool checked);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Panel;
    friend class Panel;
    friend struct ZRMenuPopupPeer; // tests look at the rows and the chain

    void layoutRows();
    void applyScrollOffset();
    int maxScrollOffset() const;
    void scrollTo(int y);
    void ensureRowVisible(int row);
    int rowPitch() const;
    QRect rowBand(int row) const;
    int panelHeight() const;
    int panelHeightFor(int rows) const;
    QRect panelGlobalRect() const;
    int contentWidth() const;
    QRect scrollIndicatorTrack() const;
    int scrollIndicatorThumbHeight() const;
    int scrollIndicatorThumbTop() const;
    bool hasShadow() const;
    void refreshShadowMetrics();
    void paintPanel(QPainter &painter, bool hovered) const;

    QRect availableAreaAt(const QPoint &reference) const;
    // The widget the chain was opened from: its window bounds the chain.
    const QWidget *anchorWidget() const;
    void placePanelAt(const QPoint &pos);
    // popupAt for rows already laid out by prepare().
    void placePreparedAt(const QPoint &pos);
    void openSub(int row);
    void closeSub();
    QPoint subPanelOrigin(int row) const;
    void activateRow(int row);
    void setCurrentRow(int row);
    int stepRow(int row, int direction) const;
    int firstEnabledRow() const;
    int lastEnabledRow() const;
    bool isEnabledRow(int row) const;
    int rowAtGlobal(const QPoint &pos) const;
    int hoverRowAtGlobal(const QPoint &pos) const;
    void resolveChainHover(const QPoint &pos);
    void resolveChainHoverAtCursor();
    void applyHoverFilter();
    void syncHoverFilter();
    void markInputSource(bool keyboard);
    ZRMenuPopup *chainHead();
    ZRMenuPopup *parentMenu() const;
    ZRMenuPopup *visibleSub() const;
    void clearRowHovers();

    ZRMenuPopupStyle m_style;
    Panel *m_panel = nullptr;
    QList<ZRMenuRow *> m_rows;
    QList<Item> m_items;
    QSize m_panelSize;
    int m_sideMargin = 0;
    int m_topMargin = 0;
    int m_visibleRows = 0;
    int m_scrollOffset = 0;
    ZRMenuPopup *m_sub = nullptr;
    int m_openRow = -1;
    bool m_hoverFilterInstalled = false;
    int m_currentRow = -1;
    bool m_keyboardNav = false;
    bool m_translucent = true;
};
