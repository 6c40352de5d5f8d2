/*
 * Writes the card modules' log lines, so their template needs no logging macros.
 */
#include "ZRQuote/Components/TplZRCodeFollowModule.h"

#include "ZRCore/Log/ZRLogMacros.h"

void zrLogCardModuleCall(const char *tag, const char *op, const QString &code)
{
    if (tag)
        ZRLOG_INFO(Quote, "[{}] {} code='{}'", tag, op, code.toStdString());
}
