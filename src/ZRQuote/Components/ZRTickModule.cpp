/*
 * Emits the tick widget's instantiation of the code-following template, which the header declares
 * extern, and turns a saved state into a plain followCode() call.
 */
#include "ZRQuote/Components/ZRTickModule.h"

#include "ZRQuote/Components/TplZRCodeFollowModuleImpl.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRQuoteTickWidget>;

ZRTickModule::ZRTickModule(const QString &code)
    : TplZRCodeFollowModule(code)
{
}

ZRTickModule::~ZRTickModule() = default;

void ZRTickModule::restoreState(const QJsonObject &state)
{
    followCode(state.value(QStringLiteral("code")).toString(m_code));
}
