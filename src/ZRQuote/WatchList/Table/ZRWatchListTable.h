#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/WatchList/Table/ZRWatchListColumns.h"
#include "ZRQuote/WatchList/Table/ZRWatchListViewModel.h"
#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRTableView.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QItemSelection;
class ZRDefaultDelegate;
class ZRReorderHint;
class ZRWatchListAdapter;
class ZRWatchListRow;

// The securities of one watch-list group: symbol, sparkline (split layout),
// price, change and the chosen metric columns over the presenter's row
// snapshots. The
// table lays rows out, keeps their background widgets near the visible range
// and reports what the user asks for; it never changes the watch list
// itself. Main thread only.
class ZRQUOTE_EXPORT ZRWatchListTable : public ZRTableView
{
    Q_OBJECT
public:
    // What a new set of rows asks of the view.
    enum PlanKind {
        kPlanNone = 0,
        kPlanRows = 1,
        kPlanReset = 2,
    };

    explicit ZRWatchListTable(QWidget *parent = nullptr);
    ~ZRWatchListTable() override;

    void setViewModel(const ZRWatchListViewModel &model);
    void setColumnLayout(int layout);
    void setDisplayMode(int mode);
    void setChangeStyle(int style);
    void setActivation(int activation);
    void setConfigKey(const QString &key);
    void setMetrics(const QStringList &keys);
    // Clears the selection and yields: the table selects nothing on its own
    // until the user presses a key or a row.
    void clearSelection();
    // The security shown beside the list: its row becomes the selected one,
    // announced to nobody; without a row the table selects nothing (as
    // after clearSelection).
    void followSymbol(const QString &symbol);
    void revertGroupToggle(const QString &symbol, int groupId, bool joined);

    static int headerHeight() { return 32; }
    static int contentInsetLeading() { return 16; }
    static int contentInsetTrailing() { return 8; }
    // Every member but flashPending; doubles numerically.
    static bool sameSnapshot(const ZRWatchListRowSnapshot &a, const ZRWatchListRowSnapshot &b);

    const QList<ZRWatchListRowSnapshot> &rows() const { return m_rows; }
    int columnLayout() const { return m_columnLayout; }
    // The split layout (the watch-list page's) has room for the sparkline
    // column; the compact one (beside a chart) does not.
    bool showsSparklines() const { return m_columnLayout == 1; }
    int displayMode() const { return m_displayMode; }
    int changeStyle() const { return m_changeStyle; }
    const zrwatchlistcolumns::Layout &layout() const { return m_layout; }
    bool isMetricVisible(int metricId) const;
    int sortMetric() const { return m_sortMetric; }
    bool sortAscending() const { return m_sortAscending; }
    bool isYielded() const { return m_yielded; }
    PlanKind lastPlan() const { return m_lastPlan; }
    ZRWatchListRow *rowWidget(int row) const { return m_rowWidgets.value(row); }
    int rowWidgetCount() const { return int(m_rowWidgets.size()); }
    ZRReorderHint *reorderHint() const { return m_hint; }
    ZRMenuPopup *rowMenu() const { return m_menu; }

    // Trade (tradable rows only), add to group, remove, pin or unpin.
    static QList<ZRMenuPopup::Item> rowMenuItems(const ZRWatchListRowSnapshot &row);
    // The row menu of a row, as a context-menu request at that viewport point opens it.
    void openRowMenu(const QPoint &viewportPos);
    // The drop rule of the adapter: false under a sort or across the pinned section.
    bool moveRowTo(qint64 source, qint64 target);
    // One header click of the sort cycle.
    void onHeaderClicked(int section);

Q_SIGNALS:
    void symbolSelected(const QString &symbol);
    void symbolActivated(const QString &symbol);
    void removeRequested(const QString &symbol);
    void groupToggledRequested(const QString &symbol, int groupId, bool joined);
    void pinRequested(const QString &symbol);
    void unpinRequested(const QString &symbol);
    void tradeRequested(const QString &symbol);
    void orderRequested(const QStringList &symbols);
    void sortRequested(int metric, bool ascending);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintRowDecorationBackground(QPainter &painter, int row, int y, int height) const override;

public:
    virtual void showReorderHint(const QString &text, const QPoint &globalPos);
    bool discardSelectionWhileYielded();

private:
    // Columns and settings.
    void loadLayout();
    void initializeColumns();
    void applyHeaderSetup();
    void reloadMetricVisibility();
    void applyMetricVisibility();
    void layoutColumnWidths();
    void applyHeaderTexts();
    // Spare cell widgets carry the settings they were made with.
    void dropSpareCells();
    // Rows and backgrounds.
    // The row of a code, -1 when none lists it.
    int rowOf(const QString &code) const;
    void rebindVisibleCells();
    void rebuildRowWidgets();
    void refreshRowWidget(int row);
    void applyRowState(ZRWatchListRow *widget, int row);
    int rowStateOf(int row) const;
    std::pair<int, int> widgetWindow() const;
    void logRefreshPlan(int rows, PlanKind plan, int changed) const;
    // Interaction.
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onEnterIndex(const QModelIndex &index);
    void onLeaveIndex();
    void hideReorderHint();
    int sortedSection() const;
    bool crossesSections(int source, int target) const;
    static int dragSourceRow(const QMimeData *mime);

    QList<ZRWatchListRowSnapshot> m_rows;
    QList<QPointer<ZRDefaultDelegate>> m_renderers; // of the current columns
    ZRWatchListAdapter *m_adapter = nullptr; // owned by the model
    int m_columnLayout = 0;
    zrwatchlistcolumns::Layout m_layout;
    int m_displayMode = 0;
    int m_activation = 0;
    int m_changeStyle = 0;
    QByteArray m_metricVisible;
    QString m_configKey;
    QStringList m_defaultMetrics;
    bool m_hasDefaultMetrics = false;
    QSet<QString> m_flashedSymbols;
    QHash<int, ZRWatchListRow *> m_rowWidgets;
    QList<ZRWatchListRow *> m_spareRowWidgets;
    PlanKind m_lastPlan = kPlanNone;

    QString m_lastSelectedSymbol;
    bool m_yielded = false;
    bool m_yieldGuard = false;
    int m_hoveredRow = -1;
    int m_sortMetric = -1;
    bool m_sortAscending = true;
    bool m_dropBlocked = false;
    bool m_savedDropIndicator = true;
    bool m_dropIndicatorSaved = false;
    ZRReorderHint *m_hint = nullptr;
    quint64 m_hintGeneration = 0;
    QPointer<ZRMenuPopup> m_menu;
    QString m_menuSymbol;
    double m_wheelRemainderX = 0.0;
    double m_wheelRemainderY = 0.0;
};
