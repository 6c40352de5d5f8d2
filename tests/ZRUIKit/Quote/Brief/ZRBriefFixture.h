#pragma once

// One brief-card case from a JSON file under fixtures/: the inputs of
// buildBriefSnapshot and the snapshot written by hand.
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuoteBriefBuilder.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>

namespace zrbrieftest {

struct BriefFixture
{
    QString name;
    ZRQuoteTick quote;
    ZRQuoteSessionSlice slice;
    ZRQuoteLabel label;
    bool labelReady = false;
    ZRQuoteBriefStatusInput status;
    std::optional<std::string> upstream;
    ZRQuoteBriefForex rates;
    QJsonObject expected;

    ZRQuoteBriefSnapshot build() const
    {
        return buildBriefSnapshot(quote, slice, label, labelReady, status, upstream, rates);
    }
};

BriefFixture briefFixtureFromJson(const QString &name, const QJsonObject &root);
// The file fixtures/<name>.json; an empty fixture when it cannot be read.
BriefFixture loadBriefFixture(const QString &name);

} // namespace zrbrieftest
