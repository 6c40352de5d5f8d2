#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class CZRLoadingIndicator;
class QTimer;
class ZRCashFlowDetailPopup;
class ZREmptyState;
class ZRTableView;
class ZRTradeListCellRenderer;

// The cash-flow table of the position panel: detail icon, security, name,
// amount and time of every movement the cash-flow store lets through, with a
// loading and error overlay, an empty state, columns fitted to their content
// until the user resizes one, a saved view state and the detail popup of a
// movement. Idle until start; between start and stop it follows the store.
// Main thread.
class ZRUIKIT_EXPORT ZRCashFlowListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZRCashFlowListWidget(QWidget *parent = nullptr);
    ~ZRCashFlowListWidget() override;

    // Attaches to the store and loads; stop detaches and hides the detail.
    void start();
    void stop();
    bool isStarted() const { return m_started; }

    // {"view": list state of the columns, "widths_user_set": bool}. A state
    // of any shape restores what still applies of it; the column order stays.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

    // Column fitting spreads over at least this width; negative counts as 0.
    void setMinimumContentWidth(int width);
    int horizontalOffset() const;

    ZRTableView *tableView() const { return m_view; }
    ZREmptyState *emptyState() const { return m_emptyState; }
    CZRLoadingIndicator *loadingIndicator() const { return m_loadingIndicator; }
    // Null until the first detail.
    ZRCashFlowDetailPopup *detailPopup() const { return m_detailPopup; }
    bool widthsUserSet() const { return m_widthsUserSet; }

Q_SIGNALS:
    void horizontalOffsetChanged(int offset);
    // 300 ms after the last column resize or move.
    void viewStateChanged();
    // The detail icon of a row was clicked; the widget opens that row's detail.
    void detailClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showDetail(int row);
    void fitColumns();
    void onStoreChanged();
    void syncFromStore();
    void retranslate();
    void updateEmptyVisibility();
    void updateLoadingVisibility();
    void measureNaturalWidths();

    ZRTableView *m_view = nullptr;
    ZREmptyState *m_emptyState = nullptr;
    ZRTradeListCellRenderer *m_textRenderer = nullptr;
    QList<int> m_naturalWidths;
    bool m_naturalValid = false;
    bool m_widthsUserSet = false;
    bool m_applyingWidths = false;
    bool m_started = false;
    QTimer *m_stateTimer = nullptr;
    ZRCashFlowDetailPopup *m_detailPopup = nullptr;
    CZRLoadingIndicator *m_loadingIndicator = nullptr;
    int m_minimumContentWidth = 0;
};
