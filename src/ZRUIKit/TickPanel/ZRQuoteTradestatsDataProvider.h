#pragma once

#include "ZRBizData/Quote/Model/ZRTradestats.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class ZRQuoteTickWidget;
class ZRQuoteTradestatsRepository;

// Polls the trade statistics of the panel's code every 30 s while the
// statistics tab is shown, and hands the panel a snapshot after every reply,
// failure, code change and language switch.
class ZRUIKIT_EXPORT ZRQuoteTradestatsDataProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 30000;

    ZRQuoteTradestatsDataProvider(ZRQuoteTickWidget *tickPanel, QObject *parent);
    ~ZRQuoteTradestatsDataProvider() override;

    // Polling wanted: one request at once, then one every 30 s; off stops the
    // timer and drops a reply under way.
    void setActive(bool active);
    // A new code empties the rows at once and asks again while active.
    void setCode(const QString &code);
    void republishSnapshot();

    bool isActive() const { return m_active; }
    const QTimer &pollTimer() const { return m_pollTimer; }

private:
    void onTimeout();
    void publishSnapshot();

    QPointer<ZRQuoteTickWidget> m_tickWidget;
    ZRQuoteTradestatsRepository *m_repository = nullptr;
    QTimer m_pollTimer;
    ZRTradestats m_stats;
    QString m_code;
    bool m_active = false;
    bool m_lastFailed = false;
};
