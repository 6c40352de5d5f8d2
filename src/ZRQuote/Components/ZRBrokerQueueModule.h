#pragma once

#include "ZRQuote/Components/TplZRCodeFollowModule.h"

class ZRBrokerQueueWidget;

extern template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRBrokerQueueWidget>;

// The "quote.broker_queue" card: the Hong Kong broker queue of the followed security.
class ZRQUOTE_EXPORT ZRBrokerQueueModule : public TplZRCodeFollowModule<ZRBrokerQueueWidget>
{
public:
    explicit ZRBrokerQueueModule(const QString &code);
    ~ZRBrokerQueueModule() override;
};
