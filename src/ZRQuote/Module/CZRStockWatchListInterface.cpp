#include "ZRQuote/Module/CZRStockWatchListInterface.h"

ZRStockWatchListState CZRStockWatchListInterface::queryState(const QString &, const QString &)
{
    return {};
}

void CZRStockWatchListInterface::setChangeListener(QObject *, std::function<void()>)
{
}

void CZRStockWatchListInterface::addToGroup(QObject *owner, int, const QString &, const QString &, Callback callback)
{
    refuse(owner, callback);
}

void CZRStockWatchListInterface::addToDefaultGroups(QObject *owner, const QString &, const QString &, Callback callback)
{
    refuse(owner, callback);
}

void CZRStockWatchListInterface::createGroup(QObject *owner, const QString &, const QString &, const QString &,
                                             Callback callback)
{
    refuse(owner, callback);
}

void CZRStockWatchListInterface::removeFromAll(QObject *owner, const QString &, const QString &, Callback callback)
{
    refuse(owner, callback);
}

void CZRStockWatchListInterface::refuse(QObject *owner, const Callback &callback)
{
    if (owner && callback)
        callback(false, QString());
}
