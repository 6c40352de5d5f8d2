/*
 * Turns a JSON case into the inputs and expected snapshot of a brief card. Absent plain fields
 * fall back to Qt's JSON defaults: empty text, false or 0.
 */
#include "ZRBriefFixture.h"

#include <QFile>
#include <QJsonDocument>

namespace zrbrieftest {

BriefFixture briefFixtureFromJson(const QString &name, const QJsonObject &root)
{
    BriefFixture fixture;
    fixture.name = name;
    const QString code = root.value(QLatin1StringView("code")).toString();
    fixture.quote = ZRQuoteTick::fromJson(code, root.value(QLatin1StringView("quote")).toObject());
    // Set after fromJson, so the quote carries the root code whatever the parser stored there.
    fixture.quote.code = code;
    fixture.slice = ZRQuoteSessionSlice::fromJson(root.value(QLatin1StringView("slice")).toObject());
    fixture.label = ZRQuoteLabel::fromJson(root.value(QLatin1StringView("label")).toObject());
    fixture.labelReady = root.value(QLatin1StringView("labelReady")).toBool();
    const QJsonObject status = root.value(QLatin1StringView("status")).toObject();
    fixture.status.statusOverride = status.value(QLatin1StringView("statusOverride")).toString();
    fixture.status.statusFallback = status.value(QLatin1StringView("statusFallback")).toString();
    fixture.status.date = status.value(QLatin1StringView("date")).toInteger();
    fixture.status.time = status.value(QLatin1StringView("time")).toInteger();
    fixture.status.showTime = status.value(QLatin1StringView("showTime")).toBool();
    // Only a JSON string fills the optional: "" gives an engaged empty string, while a missing key
    // or null leaves it unset.
    const QJsonValue upstream = root.value(QLatin1StringView("upstream"));
    if (upstream.isString())
        fixture.upstream = upstream.toString().toStdString();
    const QJsonObject rates = root.value(QLatin1StringView("rates")).toObject();
    for (auto it = rates.constBegin(); it != rates.constEnd(); ++it)
        fixture.rates.insert(it.key(), it.value().toDouble());
    fixture.expected = root.value(QLatin1StringView("expected")).toObject();
    return fixture;
}

BriefFixture loadBriefFixture(const QString &name)
{
    QFile file(QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRUIKit/Quote/Brief/fixtures/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Malformed JSON gives an empty root object, so the fixture keeps its name and otherwise has
    // defaults. An unopened file leaves the name empty as well.
    return briefFixtureFromJson(name, QJsonDocument::fromJson(file.readAll()).object());
}

} // namespace zrbrieftest
