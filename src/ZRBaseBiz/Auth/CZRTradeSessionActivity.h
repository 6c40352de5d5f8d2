#pragma once

#include <QObject>

#include <cstdint>

class QTimer;

// Owns the trade session's expiry timer and its revision counter. A child of
// the application object named "zrTradeSessionActivity"; at most one exists.
class CZRTradeSessionActivity : public QObject
{
    Q_OBJECT
public:
    explicit CZRTradeSessionActivity(QObject *parent);

    uint64_t revision() const { return m_revision; }
    // Restarts the single-shot timer (delay clamped to 0 .. 2^31-1 ms).
    void arm(int64_t delayMs);
    void stop();

private:
    uint64_t m_revision = 0;
    QTimer *m_timer;
};

// The application's activity; created when missing and `create` is set. Null
// without an application object.
CZRTradeSessionActivity *zrFindTradeSessionActivity(bool create);
void zrArmTradeSessionTimer(int64_t delayMs);
void zrStopTradeSessionTimer();
uint64_t zrTradeSessionRevision();
