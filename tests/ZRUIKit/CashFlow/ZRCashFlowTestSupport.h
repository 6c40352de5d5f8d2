#pragma once

// The cash-flow tests: movements and replies built in a line, a fake trade
// service the store asks, and a store brought back to its first state (no
// view, no rows, no options, no pending refresh) around every test.

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include <QDate>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ZRCashFlowStorePeer
{
    static QTimer *refreshTimer(ZRCashFlowStore &store) { return store.m_refreshTimer; }
    static int attachedViews(const ZRCashFlowStore &store) { return store.m_attachedViews; }
    // Back to the first state: no view and no pending refresh, then the
    // logout's clear.
    static void reset(ZRCashFlowStore &store)
    {
        store.m_attachedViews = 0;
        store.m_refreshTimer->stop();
        store.clearRows("test");
    }
};

namespace zrtest {

// The operations of the fake trade service the store asks.
inline constexpr char kCashFlowFetch[] = "fetchCashFlow";
inline constexpr char kCashFlowTypeList[] = "fetchCashFlowTypeList";

// One movement; the fields a test does not name stay empty.
struct CashFlowRow
{
    std::string currency = {};
    std::string amount = {};
    std::string tradeDate = "2024-05-06 09:30:00";
    int flowType = 10;
    std::string stockCode = {};
    std::string stockName = {};
    std::string marketCode = {};
    std::string symbol = {};
    std::string businessType = {};

    operator ZRCashFlowItem() const
    {
        ZRCashFlowItem item;
        item.currency = currency;
        item.amount = amount;
        item.tradeDate = tradeDate;
        item.flowType = flowType;
        item.stockCode = stockCode;
        item.stockName = stockName;
        item.marketCode = marketCode;
        item.symbol = symbol;
        item.businessType = businessType;
        return item;
    }
};

// A reply of groups, each a currency and its movements.
inline ZRCashFlowResult cashFlowReply(std::initializer_list<std::pair<std::string, std::vector<ZRCashFlowItem>>> groups)
{
    ZRCashFlowResult result;
    for (const auto &[currency, rows] : groups) {
        ZRCashFlowRecord record;
        record.date = "2024-05-06";
        record.currency = currency;
        record.list = rows;
        result.records.push_back(record);
    }
    return result;
}

inline void sendMessage(ZRMsgId id)
{
    IZRMessageDispatch::sendSync(id, std::make_shared<ZRMessageBody>());
}

class CashFlowStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ZRCashFlowStorePeer::reset(store()); }
    void TearDown() override { ZRCashFlowStorePeer::reset(store()); }

    static ZRCashFlowStore &store() { return *ZRCashFlowStore::instance(); }
    QList<ZRFakeCall> cashFlowCalls() const { return service.callsOf(QStringLiteral("fetchCashFlow")); }

    ZRFakeTradeDataService service;
};

} // namespace zrtest
