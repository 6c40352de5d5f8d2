#pragma once

// The brief card's metric grid: which figures a security kind shows, in
// which of the four columns and two blocks, under which name and footnote,
// in which format and colour.
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"
#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One place in the grid.
struct ZRQuoteBriefMetricSlot {
    const char *key = "";
    unsigned tipId = 0; // footnote under the name; 0 none
    EnZRBriefHint hint = kZRBriefHintNone;
};

using ZRQuoteBriefMetricBlock = QList<ZRQuoteBriefMetricSlot>;
using ZRQuoteBriefMetricLayoutColumn = QList<ZRQuoteBriefMetricBlock>;

// hk: the code starts with "hk" in lower case exactly.
ZRUIKIT_EXPORT QList<ZRQuoteBriefMetricDef> metricCatalogue(int kind, bool hk);
// Always four columns of two blocks.
ZRUIKIT_EXPORT QList<ZRQuoteBriefMetricLayoutColumn> metricLayout(int kind, bool hk);
ZRUIKIT_EXPORT std::optional<ZRQuoteBriefMetricDef> findMetricDef(const QList<ZRQuoteBriefMetricDef> &catalogue,
                                                                 const char *key);
// The market-cap hint needs both rates of the code's currency; the
// price-to-book hint is always active.
ZRUIKIT_EXPORT bool hintEnabledOf(EnZRBriefHint hint, const QString &code, const ZRQuoteBriefForex &rates);
// "high" always up and "low" always down once they have a value, "open" by
// its comparison with "pClose", every other metric neutral.
ZRUIKIT_EXPORT int metricTrend(const QJsonObject &quote, const ZRQuoteBriefMetricDef &def);
// The four columns of the snapshot from the quote object; value texts stay
// empty while the object is empty.
ZRUIKIT_EXPORT QList<ZRQuoteBriefMetricColumn> briefMetricColumns(const QJsonObject &quote, int kind,
                                                                  const QString &code, int market,
                                                                  const ZRQuoteBriefForex &rates);
