/*
 * Packs the code and the encoded feedback context of the origin widget into one message body and
 * posts it asynchronously, without waiting for the host's answer.
 */
#include "ZRQuote/ZRQuoteTradeRequest.h"

#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"

void zrPostTradeRequest(const QString &code, QWidget *origin)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(code.toStdString());
    body->set_exparam(CZRUserFeedback::encodeContext(CZRToastManager::instance().contextFor(origin)));
    IZRMessageDispatch::postAsync(kZRMsg_TradeRequest, body);
}
