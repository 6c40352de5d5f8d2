#include "ZRQuote/Components/ZRTickModule.h"

#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

ZRTickModule::ZRTickModule(const QString &code)
    : TplZRCodeFollowModule(code)
{
}

ZRTickModule::~ZRTickModule() = default;

void ZRTickModule::restoreState(const QJsonObject &state)
{
    followCode(state.value(QStringLiteral("code")).toString(m_code));
}
