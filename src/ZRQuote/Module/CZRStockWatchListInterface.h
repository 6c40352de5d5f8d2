#pragma once

#include "ZRQuote/IZRStockWatchList.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class ZRQuoteBriefWatchListAdapter;

// IZRStockWatchList over a private brief-card adapter and the shared store.
// The security's type3 comes from the quote service (cache, else one quote
// request). Each instance keeps its own pending keys and a generation that a
// logout moves on, so writes begun before the logout end silently.
class ZRQUOTE_EXPORT CZRStockWatchListInterface : public QObject, public IZRStockWatchList
{
    Q_OBJECT
public:
    CZRStockWatchListInterface();
    ~CZRStockWatchListInterface() override;

    ZRStockWatchListState queryState(const QString &market, const QString &code) override;
    void refresh() override;
    void setChangeListener(QObject *owner, std::function<void()> listener) override;
    void addToGroup(QObject *owner, int groupId, const QString &market, const QString &code,
                    Callback callback) override;
    void addToDefaultGroups(QObject *owner, const QString &market, const QString &code, Callback callback) override;
    void createGroup(QObject *owner, const QString &groupName, const QString &market, const QString &code,
                     Callback callback) override;
    void removeFromAll(QObject *owner, const QString &market, const QString &code, Callback callback) override;

    // "hk" + "00700" -> "hk00700".
    static QString securityKey(const QString &market, const QString &code);

private:
    enum class Write { kToggle, kDefault, kCreate, kRemove };
    void write(Write kind, QObject *owner, int groupId, const QString &name, const QString &market,
               const QString &code, Callback callback);
    void resolveType3(const QString &key, std::function<void(bool, int)> answer);
    void notifyListener();
    void onLogout();

    ZRQuoteBriefWatchListAdapter *m_adapter;
    QPointer<QObject> m_listenerOwner;
    std::function<void()> m_listener;
    QSet<QString> m_pending;
    quint64 m_generation = 0;
};
