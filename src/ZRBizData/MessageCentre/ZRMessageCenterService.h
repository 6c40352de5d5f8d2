#pragma once

#include "ZRBizData/MessageCentre/IZRMessageCenterService.h"
#include "ZRBizData/MessageCentre/ZRUnreadSummary.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QTimer;

// Keeps the message centre's unread counters and announces every change with
// message 769 (p1 total, p2 message centre, p3 to-do, p4 cards). The counters
// are asked for ("/mc/v1/UnReadSummary") at login, when the push channel
// connects (265), on an in-app or news push (768, 771 with p2 16), when a web
// page asks (770), when the application asks, and on every trade push (515)
// with two later re-checks. Asks are debounced (250 ms) and never overlap:
// an ask during a request becomes one more request after it.
//
// Each request belongs to the login it was made in: one that completes after
// logout or a later login changes nothing. Publishes itself as the
// IZRMessageCenterService instance. Main thread only.
class ZRBIZDATA_EXPORT ZRMessageCenterService : public QObject, public IZRMessageCenterService
{
    Q_OBJECT
public:
    // What made the counters be asked for (named in the log).
    enum Source : int {
        kExternal = 0,
        kLogin = 1,
        kPushConnected = 2,
        kInAppPush = 3,
        kTradePush = 4,
        kPageRequest = 5,
        kTradeFollowUp = 6,
    };
    using FetchCallback = std::function<void(bool ok, const ZRUnreadSummary &summary)>;

    static constexpr int kDebounceMs = 250;
    // Message 771's p2 that concerns the counters.
    static constexpr uint64_t kMcPushUnreadType = 16;

    ZRMessageCenterService();
    ~ZRMessageCenterService() override;

    void onLogin() override;
    void onLogout() override;
    void refresh() override;
    ZRUnreadSummary unreadSummary() const override;
    bool isEnabled() const override;

    // The counters of a reply body: its "result" object read leniently;
    // nothing when the body is not a JSON object with an object "result".
    static std::optional<ZRUnreadSummary> readReply(const QByteArray &body);
    static const char *sourceName(int source);

protected:
    // One request; the callback runs once on the main thread, never after the
    // service is gone.
    virtual void fetchUnread(FetchCallback callback);
    // Delay of the trade re-check at this index (3000, then 10000 ms); below 0 ends the sequence.
    virtual int followUpDelayMs(int index) const;

private:
    void refreshUnread(int source);
    void onDebounceTimeout();
    void onFetchDone(uint64_t loginGeneration, bool ok, const ZRUnreadSummary &summary);
    void publishIfChanged();
    void startTradeFollowUp();
    void onTradeFollowUpTimeout();
    // Schedules the re-check at the current index, or ends the sequence when its delay is negative.
    void scheduleFollowUp();
    void startDebounce();

    ZRUnreadSummary m_current;
    ZRUnreadSummary m_published;
    bool m_active = false;
    QTimer *m_debounce = nullptr;
    bool m_fetchInFlight = false;
    bool m_refreshPending = false;
    QTimer *m_followUp = nullptr;
    // The re-check the running sequence waits for.
    int m_followUpIndex = 0;
    // Advanced at every login and logout; a completion of another login is dropped.
    uint64_t m_loginGeneration = 0;
};
