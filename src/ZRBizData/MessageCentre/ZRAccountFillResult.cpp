/*
 * Fills the account into a notification text and reports what was replaced and what was left over.
 */
#include "ZRBizData/MessageCentre/ZRAccountFillResult.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <limits>

ZRAccountFillResult zrFillAccountPlaceholder(const QString &templateText, const QString &account)
{
    const QLatin1StringView placeholder("{{quillId}}");
    ZRAccountFillResult r;
    r.text = templateText;
    // Counted before replacing, because replace does not report how many it changed.
    const qsizetype count = templateText.count(placeholder);
    if (count > 0) {
        r.text.replace(placeholder, account);
        r.replacedCount = static_cast<qint32>(qMin<qsizetype>(count, std::numeric_limits<qint32>::max()));
    }
    // Looks for any "{{", so "{{quillId}} {{other}}" gives a count of 1 and still sets the flag.
    r.hasResidualPlaceholder = r.text.contains(QLatin1StringView("{{"));
    if (r.hasResidualPlaceholder)
        ZRLOG_WARN(BizData, "[notify] 文案填充后仍残留模板变量，服务端可能新增了写法（长度={}）", r.text.size());
    return r;
}
