/*
 * Instantiates the follow-card template for the broker queue widget; the module adds only its log
 * tag, the behaviour being inherited.
 */
#include "ZRQuote/Components/ZRBrokerQueueModule.h"

#include "ZRQuote/Components/TplZRCodeFollowModuleImpl.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"

template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRBrokerQueueWidget>;

ZRBrokerQueueModule::ZRBrokerQueueModule(const QString &code)
    : TplZRCodeFollowModule(code, "broker-queue-module")
{
}

ZRBrokerQueueModule::~ZRBrokerQueueModule() = default;
