#pragma once

#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"
#include "ZRUIKit/List/ZRListFilters.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <string>
#include <vector>

class QTimer;

// The one store of the account's cash movements since 2012-01-01: loaded in
// one request while at least one view is attached, filtered locally with the
// filter record the host hands over, refreshed 800 ms after the last trade
// push and cleared on logout. Replies that arrive after a newer request, a
// logout or the store's end change nothing. Lives for the whole process.
// Main thread.
class ZRUIKIT_EXPORT ZRCashFlowStore : public QObject
{
    Q_OBJECT
public:
    static ZRCashFlowStore *instance();

    // A view starts or stops showing the store; pushes refresh only while
    // one is attached.
    void attach();
    void detach();
    void refresh();

    // Equal filters change nothing; a range beyond the loaded one refetches.
    void setFilters(const ZRCashFlowFilters &filters);
    const ZRCashFlowFilters &filters() const { return m_filters; }
    // The type list and the extra currencies, asked at most once between two
    // clears; a call while they are out or loaded costs nothing.
    void fetchOptionLists();

    // The movements that pass the filters, in reply order.
    const QList<ZRCashFlowItem> &rows() const { return m_visibleRows; }
    ZRCashFlowLoadState loadState() const { return m_loadState; }
    const std::vector<ZRCashFlowTypeItem> &flowTypes() const { return m_flowTypes; }
    // Currencies beyond the standard three: the type list's and the rows'.
    const std::vector<std::string> &currencies() const { return m_currencies; }
    // Securities of every loaded movement that passes the other filters and
    // whose code, name or symbol contains the text.
    QList<ZRListSearchCandidate> searchCandidates(const QString &text) const;

Q_SIGNALS:
    // Rows, load state or filters changed.
    void changed();
    // The type list or the currencies changed.
    void optionsChanged();

private:
    friend struct ZRCashFlowStorePeer; // tests read the refresh timer and the view count

    ZRCashFlowStore();
    ~ZRCashFlowStore() override;

    void fetch();
    void onCashFlowReply(quint64 seq, const QDate &from, const QDate &to, bool ok, const ZRCashFlowResult &result);
    void onTypeListReply(quint64 seq, bool ok, const ZRCashFlowTypeListResult &result);
    void clearRows(const char *reason);
    void filterRows();
    void collectCurrencies();
    void shutDown();

    QList<ZRCashFlowItem> m_allRows;
    QList<ZRCashFlowItem> m_visibleRows;
    ZRCashFlowLoadState m_loadState = ZRCashFlowLoadState::kIdle;
    int m_attachedViews = 0;
    bool m_inFlight = false;
    // A refresh arrived while a request was out: that request may have left
    // before the change, so one more follows its reply.
    bool m_refetchAfterReply = false;
    quint64 m_requestSeq = 0;
    QTimer *m_refreshTimer = nullptr;
    ZRCashFlowFilters m_filters;
    QDate m_scopeFrom;
    QDate m_scopeTo;
    std::vector<ZRCashFlowTypeItem> m_flowTypes;
    std::vector<std::string> m_currencies;
    quint64 m_optionsSeq = 0; // raised by every clear
    bool m_optionsInFlight = false;
    bool m_optionsLoaded = false;
    bool m_optionsRequested = false;
};
