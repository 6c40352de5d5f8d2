#pragma once

#include "common/ZRTestWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QWebEnginePage>

// Runs a script expression in the page's main frame and waits for its value,
// carried as JSON (undefined when the script failed or the page went away).
inline QJsonValue zrEvaluateScript(QWebEnginePage &page, const QString &script)
{
    QString text;
    bool done = false;
    page.runJavaScript(QStringLiteral("JSON.stringify([%1])").arg(script), [&](const QVariant &value) {
        text = value.toString();
        done = true;
    });
    waitUntil([&] { return done; });
    return QJsonDocument::fromJson(text.toUtf8()).array().at(0);
}
