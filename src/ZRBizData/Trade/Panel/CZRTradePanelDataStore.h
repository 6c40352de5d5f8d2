#pragma once

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRUSValuationOptions.h"
#include "ZRBizData/Trade/Panel/EnZRTradePanelDataKind.h"
#include "ZRBizData/Trade/Panel/IZRTradePanelDataSource.h"
#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QDate>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The one place the trading widgets get the logged-in account's holdings,
// assets summary, securities orders and wealth orders from. Requests for the
// same query share one server load (every page of a list); a loaded snapshot
// is served from memory for three seconds and stays readable when it goes
// stale. The snapshots belong to one account scope (the source's user key):
// another account, a login, a logout or a trade-session change drops them all,
// and every load still running is then thrown away without calling back.
// Order, funds and holdings messages and the push channel's (re)connection
// mark snapshots stale; an accepted order write refreshes the funds again
// 1.5 s and 3 s later.
//
// Callbacks run once on the main thread, inside the call when a fresh value
// or a refusal answers (false and an empty value: no account, a cost type
// other than 1 or 2, an invalid date, no account id for the summary).
// Main thread only.
class ZRBIZDATA_EXPORT CZRTradePanelDataStore : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<int64_t()>;
    template <typename T>
    using Callback = std::function<void(bool ok, const T &value)>;
    template <typename T>
    using Snapshot = std::shared_ptr<const T>;

    static constexpr int kSummaryPollIntervalMs = 30000;
    static constexpr int kSubmitFollowUpFirstMs = 1500;
    static constexpr int kSubmitFollowUpSecondMs = 3000;

    // Without a source the store reads the logged-in account through
    // CZRTradePanelDataSource; without a clock it uses the monotonic clock.
    // The store publishes itself as the current instance.
    explicit CZRTradePanelDataStore(std::unique_ptr<IZRTradePanelDataSource> source = nullptr, Clock clock = {},
                                    QObject *parent = nullptr);
    ~CZRTradePanelDataStore() override;

    static CZRTradePanelDataStore *instance();

    // The account the snapshots belong to and the number of its scope; it
    // changes whenever the snapshots were dropped. Empty without an account.
    std::string accountKey();
    // Drops every snapshot and running load, and the pending follow-ups.
    void clear();

    // Cost type 1 or 2. Fetching with other options than the current ones
    // drops the holdings and summary snapshots first; the loads that still ran
    // for the old options answer false and an empty value.
    void fetchHoldings(int32_t costType, Callback<ZRListBase<ZRHoldPosition>> callback,
                       ZRUSValuationOptions options = {});
    // An empty account id means the current account.
    void fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions options = {},
                      const std::string &accountId = {});
    // Today's orders of `date`, or the recent open orders. Another date than
    // the last drops both order snapshots first, answering their running loads
    // as other options do.
    void fetchOrders(bool today, const QDate &date, Callback<ZRListBase<ZROrder>> callback);
    void fetchWealthOrders(bool today, const QDate &date, Callback<ZRAccountOrderResult> callback);

    // The stored snapshot, fresh or stale; null when none. Reading changes
    // neither the current options nor the date.
    Snapshot<ZRListBase<ZRHoldPosition>> holdings(int32_t costType, ZRUSValuationOptions options = {});
    Snapshot<ZRAssetsDetail> summary(int32_t costType, ZRUSValuationOptions options = {},
                                     const std::string &accountId = {});
    Snapshot<ZRListBase<ZROrder>> orders(bool today, const QDate &date);
    Snapshot<ZRAccountOrderResult> wealthOrders(bool today, const QDate &date);

    // While at least one living owner asks for it, the summary goes stale
    // every 30 s. An owner counts once however often it turns polling on.
    void setSummaryPolling(const QObject *owner, bool on);
    void setValuationOptions(ZRUSValuationOptions options);

Q_SIGNALS:
    // A load stored a new snapshot of the kind, after its callbacks ran.
    void snapshotChanged(EnZRTradePanelDataKind kind);
    // The snapshots of the kind are stale; whoever shows them fetches again.
    void snapshotInvalidated(EnZRTradePanelDataKind kind);

private:
    struct Private;

    // Follows the source's account; false without one.
    bool prepare();
    void resetScope();
    void applyOrdersDate(const QDate &date);
    // The account and, where given, the valuation a load began with still hold.
    bool isCurrent(uint64_t epoch);
    bool isCurrent(uint64_t epoch, uint64_t valuationRevision);
    std::string resolveAccountId(const std::string &accountId) const;
    void invalidate(EnZRTradePanelDataKind kind);
    void onMessage(ZRMsgId id, const std::shared_ptr<ZRMessageBody> &body);
    void onFollowUp();
    void onPollTick();
    void dropGoneOwners();

    std::unique_ptr<Private> d;
};
