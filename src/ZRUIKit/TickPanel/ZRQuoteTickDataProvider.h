#pragma once

#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QPointer>

class ZRQuoteTickRepository;
class ZRQuoteTickWidget;

// Links the tick repository to the tick panel: starts and stops it as the
// panel activates the ticks, turns what it reports into rows and publishes
// them as a snapshot. The rows of ticks the repository kept are shared with
// the last rows, so a push builds only the rows of its new ticks and copies
// none of the others; the provider keeps the rows, not the repository's
// ticks, which the repository then merges pushes into in place.
class ZRUIKIT_EXPORT ZRQuoteTickDataProvider : public QObject
{
    Q_OBJECT
public:
    ZRQuoteTickDataProvider(ZRQuoteTickWidget *widget, QObject *parent);
    ~ZRQuoteTickDataProvider() override;

    // A new code drops the old ticks and restarts the repository while active.
    void setCode(const QString &code);
    void activate();
    // Stops the repository; the widget keeps the last rows until the next snapshot.
    void deactivate();
    // Publishes again (the empty text in the current language).
    void republishSnapshot();
    QString code() const { return m_code; }
    bool isActive() const { return m_active; }

private:
    void publishSnapshot();
    void onRepositoryData(const QList<ZRTradeDetail> &ticks, int power, qint64 prevClose, bool loadingMore,
                          bool reachedEarliest);
    void onRepositoryFailed();

    void dropRows();

    QPointer<ZRQuoteTickWidget> m_widget;
    ZRQuoteTickRepository *m_repository = nullptr;
    int m_power = 0;
    qint64 m_prevClose = 0;
    QString m_code;
    bool m_active = false;
    bool m_loadingMore = false;
    bool m_reachedEarliest = false;
    // The rows of the ticks last reported, and what they were built with.
    ZRQuoteTickRowList m_rows;
    qint64 m_rowSerial = -1; // the repository's data serial they follow; -1 none
    ZRMarketPrefix m_rowMarket = kZRMarketUnknown;
};
