/*
 * Looks a code up in the fixed product table first and only then reads it as a dated note, so a
 * listed note keeps its table name.
 */
#include "platform/Trade/ZRTestWealthProducts.h"

#include "platform/Market/ZRTestLanguage.h"

#include <QDate>

std::optional<QString> zrTestWealthProductName(const QString &code, const QString &language)
{
    for (const ZRTestWealthProduct &p : kZRTestWealthProducts)
        if (code == QLatin1String(p.code))
            return zrTestInLanguage(language, p.zhCn, p.zhTc, p.en);
    // A note goes by the year it matures in.
    const QDate maturity = QDate::fromString(code.mid(2), QStringLiteral("yyyyMMdd"));
    if (!code.startsWith(QLatin1String("SN")) || !maturity.isValid())
        return std::nullopt;
    // For example SN20290315 is not in the table and gives "Equity Linked Note 2029" in English.
    return zrTestInLanguage(language, "股票挂钩票据 %1", "股票掛鈎票據 %1", "Equity Linked Note %1").arg(maturity.year());
}
