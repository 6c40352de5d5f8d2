#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QObject>

// The process-wide watch-list store: started at login, stopped at logout and
// when the quote plug-in goes. For now it only keeps its session state: it
// waits for the login's start-up work (message 6) before the first fetch.
// Main thread only.
class ZRQUOTE_EXPORT ZRWatchListStore : public QObject
{
    Q_OBJECT
public:
    static ZRWatchListStore &instance();

    // Nothing when started already.
    void startSync();
    // Nothing when idle; otherwise back to idle.
    void stopSync();

    bool isStarted() const { return m_started; }
    bool isWaitingForLogin() const { return m_waitingForLogin; }

private:
    ZRWatchListStore();
    ~ZRWatchListStore() override;

    bool m_started = false;
    bool m_waitingForLogin = false;
};
