#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// One past fill of the user on a security, drawn on the chart.
struct ZRBIZDATA_EXPORT ZRBuySellPointItem
{
    std::string currency;
    int32_t direction = 0;
    std::string expiry;
    std::string marketCode;
    std::string price;
    std::string quantity;
    std::string right;
    std::string stockCode;
    std::string strike;
    int64_t tradeDate = 0;
};

struct ZRBIZDATA_EXPORT ZRBuySellPointDay
{
    std::string date;
    std::vector<ZRBuySellPointItem> list;
};

// The user's buy and sell points on a security, by day.
struct ZRBIZDATA_EXPORT ZRBuySellPoint
{
    std::vector<ZRBuySellPointDay> list;
    std::string rawJson; // the reply object, compact UTF-8 JSON
};

ZRBIZDATA_EXPORT ZRBuySellPointItem zrReadBuySellPointItem(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRBuySellPointDay zrReadBuySellPointDay(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRBuySellPoint zrReadBuySellPoint(const QJsonObject &object);
