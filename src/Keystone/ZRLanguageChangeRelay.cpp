#include "Keystone/ZRLanguageChangeRelay.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QCoreApplication>
#include <QEvent>

ZRLanguageChangeRelay::ZRLanguageChangeRelay(QObject *parent)
    : QObject(parent)
{
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            if (QCoreApplication *app = QCoreApplication::instance()) {
                QEvent event(QEvent::LanguageChange);
                QCoreApplication::sendEvent(app, &event);
            }
        },
        this);
}

ZRLanguageChangeRelay::~ZRLanguageChangeRelay()
{
    IZRMessageDispatch::unBind(this);
}
