#pragma once

// Shared pieces of the presenter, adapter and interface tests: brief quotes,
// a started store over the fake quote service.
#include "../Service/ZRWatchListDocs.h"

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include <memory>

namespace zrwl {

inline ZRBriefQuote brief(const QString &code, qint64 price, int power, double chgPct = 0.0, qint64 qtTime = 0,
                          qint64 qtDate = 0)
{
    ZRBriefQuote q;
    q.code = code;
    q.price = price;
    q.power = power;
    q.chgPct = chgPct;
    q.qtTime = qtTime;
    q.qtDate = qtDate;
    return q;
}

inline void loginReady()
{
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
}

inline void logout()
{
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}

// Starts the store over the fake's list and waits for its first snapshot.
inline void startStore(ZRFakeQuoteDataService &fake, const QString &doc, int version = 1)
{
    ZRWatchListStore::instance().stopSync();
    fake.setWatchList(doc, version, QStringLiteral("100009999"));
    ZRWatchListStore::instance().startSync();
    loginReady();
}

} // namespace zrwl
