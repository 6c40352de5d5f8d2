#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

ZRWatchListStore &ZRWatchListStore::instance()
{
    static ZRWatchListStore store;
    return store;
}

ZRWatchListStore::ZRWatchListStore() = default;

ZRWatchListStore::~ZRWatchListStore() = default;

void ZRWatchListStore::startSync()
{
    if (m_started)
        return;
    m_started = true;
    m_waitingForLogin = true;
    ZRLOG_INFO(Quote, "[watchlist-store] waiting for login auth before initial sync");
    // Bound only while started: the process-wide store outlives the dispatch.
    IZRMessageDispatch::bind(
        kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { m_waitingForLogin = false; }, this);
}

void ZRWatchListStore::stopSync()
{
    if (!m_started)
        return;
    m_started = false;
    m_waitingForLogin = false;
    IZRMessageDispatch::unBind(kZRMsg_LoginReady, this);
}
