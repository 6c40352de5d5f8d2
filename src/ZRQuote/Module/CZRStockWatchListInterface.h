#pragma once

#include "ZRQuote/IZRStockWatchList.h"
#include "ZRQuote/ZRQuoteGlobal.h"

// IZRStockWatchList until the watch-list store takes changes: the state is
// never ready and every write is refused (false, empty message) unless its
// owner is null.
class ZRQUOTE_EXPORT CZRStockWatchListInterface : public IZRStockWatchList
{
public:
    ZRStockWatchListState queryState(const QString &market, const QString &code) override;
    void refresh() override {}
    void setChangeListener(QObject *owner, std::function<void()> listener) override;
    void addToGroup(QObject *owner, int groupId, const QString &market, const QString &code,
                    Callback callback) override;
    void addToDefaultGroups(QObject *owner, const QString &market, const QString &code, Callback callback) override;
    void createGroup(QObject *owner, const QString &groupName, const QString &market, const QString &code,
                     Callback callback) override;
    void removeFromAll(QObject *owner, const QString &market, const QString &code, Callback callback) override;

private:
    static void refuse(QObject *owner, const Callback &callback);
};
