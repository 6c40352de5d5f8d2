#pragma once

#include "ZRBizData/MessageCentre/ZRUnreadSummary.h"
#include "ZRBizData/ZRBizDataGlobal.h"

// The unread counters of the platform's message centre as the application
// reads them. The business-data module owns the one service and drives its
// login and logout; the application fetches it with instance(), accepts a
// null result, and learns of changes through message 769. Main thread only.
class ZRBIZDATA_EXPORT IZRMessageCenterService
{
public:
    virtual ~IZRMessageCenterService();

    // Counting starts: the counters are asked for at once.
    virtual void onLogin() = 0;
    // Counting stops; the counters become zeros (announced when they were not).
    virtual void onLogout() = 0;
    // Asks the server for the counters again (debounced).
    virtual void refresh() = 0;
    virtual ZRUnreadSummary unreadSummary() const = 0;
    // The current server environment has a message centre.
    virtual bool isEnabled() const = 0;

    static IZRMessageCenterService *instance();
    // Null clears it.
    static void setInstance(IZRMessageCenterService *service);
};
