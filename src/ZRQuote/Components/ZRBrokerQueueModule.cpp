#include "ZRQuote/Components/ZRBrokerQueueModule.h"

#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"

ZRBrokerQueueModule::ZRBrokerQueueModule(const QString &code)
    : TplZRCodeFollowModule(code, "broker-queue-module")
{
}

ZRBrokerQueueModule::~ZRBrokerQueueModule() = default;
