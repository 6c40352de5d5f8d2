#pragma once

#include "ZRBizData/Quote/Model/ZRTradestats.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

// Fetches the trade statistics of one code over the quote service's HTTP
// API. Replies are taken only in the generation they were asked in: cancel
// makes every reply under way stale. Main thread only.
class ZRUIKIT_EXPORT ZRQuoteTradestatsRepository : public QObject
{
    Q_OBJECT
public:
    explicit ZRQuoteTradestatsRepository(QObject *parent = nullptr);
    ~ZRQuoteTradestatsRepository() override;

    // One request; `failed` at once without a service or code.
    void refresh(const QString &code);
    void cancel();

Q_SIGNALS:
    void dataChanged(const ZRTradestats &stats);
    void failed();

private:
    void onData(bool success, const QJsonValue &reply, int generation);

    QString m_code;
    int m_generation = 0;
};
