/*
 * Joins the contract figures, the underlying's quote and the link target out of one snapshot
 * object.
 */
#include "ZRBizData/Quote/Model/ZRWarrantExt.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Model/ZRQuoteLinks.h"

#include <QStringList>

ZRWarrantExt ZRWarrantExt::fromJson(const QJsonObject &o)
{
    ZRWarrantExt v;
    v.data = ZRWarrantData::fromJson(o);
    zrReadObjectIfPresent(o, "leading", v.leading);
    const QLatin1StringView links("links");
    // Only the target is kept; without the key linksTarget stays empty.
    if (o.contains(links))
        v.linksTarget = ZRQuoteLinks::fromJson(o.value(links).toObject()).target;
    return v;
}

QString ZRWarrantExt::toDisplayString() const
{
    // The underlying's block is printed even when "leading" was absent, then with default values.
    const QStringList lines{data.toDisplayString(), leading.toDisplayString(),
                            zrFieldLineText("links.target", linksTarget)};
    return lines.join(QLatin1Char('\n'));
}
