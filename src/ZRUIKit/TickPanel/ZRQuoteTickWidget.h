#pragma once

#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class ZRAutoHideScrollArea;
class ZRLabel;
class ZRPageTabs;
class ZRQuoteTickArea;
class ZRQuoteTickDataProvider;
class ZRQuoteTickRowPainter;
class ZRQuoteTickRowWidget;
class ZRQuoteTradestatsDataProvider;
class ZRTableView;
struct ZRTableColumn;

// Whether the tick panel may show: permission 2, 3, 12 or 13 for Hong Kong
// (market 1), 5 or 8 for the US (2), 7 for the mainland (3); never class 3.
ZRUIKIT_EXPORT bool tickVisibleRule(int market, int permission, uint8_t securityClass);
// The six statistics columns over the panel's rows, titles in the current language.
ZRUIKIT_EXPORT QList<ZRTableColumn> tradestatsColumns(ZRTableView *table, const QList<ZRQuoteTradestatsRow> *rows);

// The side panel of a security's trades: a tab of ticks as they happen, two
// a line (one where two of whole figures do not fit), newest top left, older
// pages on scroll; a tab of the volume traded
// at each price, polled while shown. Shown only when the user's quote
// permission allows it. The providers push their snapshots in; the widget
// decides what is active.
class ZRUIKIT_EXPORT ZRQuoteTickWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLineHeight = 18;
    static constexpr int kLoadMoreDistance = 36;

    explicit ZRQuoteTickWidget(QWidget *parent = nullptr);
    ~ZRQuoteTickWidget() override;

    void subscribe(const QString &code);
    // Stops both providers; the code stays, so showing again resumes.
    void unsubscribe();
    QString currentCode() const;

    void setSnapshot(const ZRQuoteTickSnapshot &snapshot);
    void setTradestatsSnapshot(const ZRQuoteTradestatsSnapshot &snapshot);

    QSize sizeHint() const override;

    // For the panel's host and tests: the tab shown (0 ticks, 1 statistics).
    int currentTab() const;
    void setCurrentTab(int id);
    bool statsAscending() const { return m_statsAscending; }
    qsizetype tickRowCount() const { return m_rows.size(); }
    QString tickEmptyText() const { return m_emptyText; }
    qsizetype statsRowCount() const { return m_tableRows.size(); }
    bool ruleVisible() const { return m_ruleVisible; }
    int columnWidth() const { return m_columnWidth; }
    int columnGap() const { return m_columnGap; }
    // Trades a line: 2, or 1 where two of whole figures do not fit.
    int columnCount() const { return m_columnCount; }

Q_SIGNALS:
    // The user scrolled near the end of the ticks.
    void loadMoreRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void applyTheme();
    void applyPanelState();
    void applyStatsHeaderPolicy();
    void applyStatsSortIndicator();
    void layoutChildren();
    // The columns' count, width and gap for the tick area's width and the rows' figures.
    void layoutColumns();
    // The price and volume columns fitted to the rows; the grid laid out
    // again when they changed.
    void fitColumns();
    void updateRowWindow();
    void onScrolled();
    void onStatsHeaderClicked(int section);
    void refreshHint();
    void refreshMessage();
    void refreshStatsMessage();
    void refreshStatsRows();
    void refreshTexts();
    void refreshTrendColors();
    void refreshVisibleRule();

    ZRQuoteTickRowList m_rows;
    QString m_emptyText;
    bool m_loadingMore = false;
    bool m_reachedEarliest = false;
    QList<ZRQuoteTradestatsRow> m_statsRows;
    QString m_statsEmptyText;
    ZRPageTabs *m_tabs = nullptr;
    ZRQuoteTickArea *m_tickArea = nullptr;
    ZRAutoHideScrollArea *m_scrollArea = nullptr;
    QWidget *m_columnsWidget = nullptr;
    std::array<QWidget *, 2> m_columns{};
    std::array<QList<ZRQuoteTickRowWidget *>, 2> m_rowPools;
    std::shared_ptr<ZRQuoteTickRowPainter> m_rowPainter; // shared by every row of both pools
    int m_columnWidth = 0;
    int m_columnGap = 0;
    int m_columnCount = 2;
    bool m_scrolling = false;
    bool m_relayout = false; // inside layoutChildren
    ZRLabel *m_hintLabel = nullptr;
    ZRLabel *m_messageLabel = nullptr;
    ZRQuoteTickArea *m_statsArea = nullptr;
    ZRTableView *m_statsTable = nullptr;
    QList<ZRQuoteTradestatsRow> m_tableRows; // read by the adapter and the renderers
    bool m_statsAscending = false;
    ZRLabel *m_statsMessageLabel = nullptr;
    ZRQuoteTickDataProvider *m_tickProvider = nullptr;
    ZRQuoteTradestatsDataProvider *m_statsProvider = nullptr;
    QString m_code;
    ZRMarketPrefix m_market = kZRMarketUnknown;
    bool m_ruleVisible = true;
};
