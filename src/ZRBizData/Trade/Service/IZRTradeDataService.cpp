#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

namespace {
IZRTradeDataService *g_instance = nullptr;
}

IZRTradeDataService::~IZRTradeDataService() = default;

IZRTradeDataService *IZRTradeDataService::instance()
{
    return g_instance;
}

void IZRTradeDataService::setInstance(IZRTradeDataService *service)
{
    g_instance = service;
}
