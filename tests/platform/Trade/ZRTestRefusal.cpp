/*
 * Builds a refusal from three UTF-8 texts and leaves the choice of language until it is read.
 */
#include "platform/Trade/ZRTestRefusal.h"

#include "platform/Market/ZRTestLanguage.h"

ZRTestRefusal ZRTestRefusal::of(const char *zhCn, const char *zhTc, const char *en)
{
    return {QString::fromUtf8(zhCn), QString::fromUtf8(zhTc), QString::fromUtf8(en)};
}

QString ZRTestRefusal::in(const QString &language) const
{
    return zrTestInLanguage(language, zhCn, zhTc, en);
}
