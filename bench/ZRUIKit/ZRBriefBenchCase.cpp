/*
 * Loads one JSON fixture into the quote, session slice, label and rates that a benchmark draws
 * from, and returns a default case when the file cannot be opened.
 */
#include "ZRBriefBenchCase.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace zrbench {

// The test fixture of the source tree that holds the build folder (the
// program lives in <build>/bench).
BriefBenchCase briefBenchCase()
{
    const QString relative = QStringLiteral("tests/ZRUIKit/Quote/Brief/fixtures/hk_stock_adr_dual.json");
    QFile file;
    // Two levels up suits a build folder directly in the source tree, three one nested a level
    // deeper, such as out/release. The first root whose file opens wins.
    for (const QString &root : {QCoreApplication::applicationDirPath() + QStringLiteral("/../.."),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/../../..")}) {
        file.setFileName(root + QLatin1Char('/') + relative);
        if (file.open(QIODevice::ReadOnly))
            break;
    }
    BriefBenchCase c;
    if (!file.isOpen())
        return c;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QString code = root.value(QLatin1StringView("code")).toString();
    c.quote = ZRQuoteTick::fromJson(code, root.value(QLatin1StringView("quote")).toObject());
    // Set after parsing, so the quote carries the fixture's code whatever fromJson left there.
    c.quote.code = code;
    c.slice = ZRQuoteSessionSlice::fromJson(root.value(QLatin1StringView("slice")).toObject());
    c.label = ZRQuoteLabel::fromJson(root.value(QLatin1StringView("label")).toObject());
    c.status.showTime = true;
    const QJsonObject rates = root.value(QLatin1StringView("rates")).toObject();
    // A rate that is not a JSON number is stored as 0.
    for (auto it = rates.constBegin(); it != rates.constEnd(); ++it)
        c.rates.insert(it.key(), it.value().toDouble());
    return c;
}

} // namespace zrbench
