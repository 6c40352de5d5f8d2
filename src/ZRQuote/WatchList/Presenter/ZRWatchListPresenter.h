#pragma once

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/WatchList/ZRSecuGroup.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListSparklines.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class ZRWatchListRepository;
class ZRWatchListWidget;
struct ZRWatchListGroups;
struct ZRWatchListMutation;

// Binds the watch-list widget's first page to the process-wide store: the
// store's snapshot gives the tabs and codes, brief quotes (pushes, a 1 s tick
// from the service's cache, forced pulls) fill the rows, the day's minutes
// their sparklines where the list shows them, and the widget's requests
// become store mutations or messages. Rows and quote requests wait
// while the card is hidden; snapshots are still adopted so the brief-quote
// subscription follows the list. Main thread only.
class ZRQUOTE_EXPORT ZRWatchListPresenter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSubRowIntervalMs = 60000;
    static constexpr int kMarketIntervalMs = 60000;
    static constexpr int kTickIntervalMs = 1000;
    static constexpr qint64 kStaleAfterMs = 45000;

    explicit ZRWatchListPresenter(ZRWatchListWidget *widget, QObject *parent = nullptr);
    ~ZRWatchListPresenter() override;

    void activate();
    void deactivate();

    // The time base of the quote refresh rules; tests inject their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    int currentGroupId() const { return m_currentGroupId; }
    int sortMetric() const { return m_sortMetric; }
    bool isActive() const { return m_active; }
    const QStringList &allCodes() const { return m_allCodes; }
    const QHash<QString, ZRBriefQuote> &quotes() const { return m_quotes; }
    ZRWatchListRepository *repository() const { return m_repository; }
    QStringList currentCodes() const;

public Q_SLOTS:
    void onGroupSelected(int groupId);
    void onRetryRequested();
    void onQuoteTick();

private:
    // Life cycle and requests.
    void onSnapshotChanged(const ZRWatchListGroups &snapshot);
    void onSnapshotCleared();
    void onSyncFailed(const QString &error);
    void updateLoadState();
    void submit(const ZRWatchListMutation &mutation, std::function<void()> onFailure = {});
    void submitKind(int kind, int groupId, const QString &symbol = {}, const QString &name = {});
    void toggleGroup(const QString &symbol, int groupId, bool joined);
    void reorderStocks(const QStringList &symbols);
    void changeSort(int metric, bool ascending);
    void openDetail(const QString &symbol);
    void requestTrade(const QString &symbol);
    void connectWidget();

    // Rows and quote refresh.
    void refreshSnapshot();
    void indexGroups();
    ZRWatchListRowSnapshot buildRow(const QString &code, const QSet<QString> &pinned);
    // The fields of a built row that the code's quote and session slice decide.
    void fillQuoteFields(ZRWatchListRowSnapshot &row);
    void fetchFirstScreenQuotes();
    void refreshSubRows();
    // The same, for a US session kind: it counts as pulled once the pull succeeds.
    void pullSubRows(std::optional<int> usSession);
    void refreshUsMarketStatus();
    void onBriefQuotesUpdated(const QStringList &codes);
    void onMarketStatusUpdated();
    void applyFetchedQuotes(const QList<ZRBriefQuote> &quotes);
    void applyCachedQuotes(const QList<QString> &codes, const char *tag);
    bool needsSubRowRefresh() const;
    bool currentGroupHasUsSecurity() const;
    int marketSessionKindOf(const QString &code) const;
    double sortValue(const QString &code) const;
    qint64 now() const;
    static void logRowFill(const char *tag, int received, int filled, const ZRBriefQuote *first, int skipped);

    int m_sortMetric = -1;
    bool m_sortAscending = true;
    QPointer<ZRWatchListWidget> m_widget;
    ZRWatchListRepository *m_repository; // owned, no parent
    QList<ZRSecuGroup> m_groups;
    // Derived from m_groups once per snapshot, not per quote batch.
    ZRWatchListMembershipIndex m_memberships;
    QSet<QString> m_indexCodes;
    QSet<QString> m_heldCodes;
    QHash<int, int> m_groupCounts; // group id -> distinct symbols
    QStringList m_allCodes;
    QHash<QString, QString> m_displayNames;
    QHash<QString, ZRBriefQuote> m_quotes;
    // The formatted texts of m_quotes: a push batch formats only the codes it
    // changed, not every row of the table, and of those only the figures
    // that moved.
    struct QuoteTexts
    {
        ZRBriefQuote from; // the quote they were written from
        QString priceText;
        QString changeText;
        QStringList metricTexts;
        QList<std::optional<int>> metricTrends;
        int trend = 0;
        bool hongKongIndex = false; // by the quote's own market flag
    };
    QHash<QString, QuoteTexts> m_quoteTexts;
    const QuoteTexts &quoteTextsOf(const QString &code, const ZRBriefQuote &quote);
    bool isDelisted(const QString &code) const;
    void storeQuote(const QString &code, const ZRBriefQuote &quote);
    QHash<QString, double> m_lastPrices;
    // The rows last handed to the widget, in m_rowOrder; the codes whose
    // quote was stored since they were built; whether only such a store
    // asked for the refresh under way.
    QStringList m_rowOrder;
    QList<ZRWatchListRowSnapshot> m_rows;
    QSet<QString> m_storedSinceRows;
    bool m_rowsOfStoredOnly = false;
    ZRWatchListSparklines m_sparklines;
    int m_currentGroupId = 0;
    bool m_active = false;
    QTimer m_subRowTimer;
    QTimer m_tickTimer;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
    QHash<QString, qint64> m_lastQtTime;
    QHash<QString, qint64> m_lastChangeAt;
    qint64 m_lastSubRowRefreshAt = -1;
    int m_usSessionPulled = -1; // the US session kind a market status last pulled the rows for
    int m_usSessionPulling = -1; // the one of the pull under way
    bool m_subRowLatch = false;
    QTimer m_marketTimer;
    bool m_started = false;
    bool m_groupsReady = false;
    bool m_syncFailed = false;
    bool m_firstScreenFailed = false;
    bool m_firstScreenDone = false;
    // Quote replies of an earlier user, or a first screen a newer one
    // replaced, must not refill rows or decide the load state.
    quint64 m_quoteGeneration = 0;
    quint64 m_firstScreenRequest = 0;
    bool m_loadingShown = false;
    bool m_failureShown = false;
};
