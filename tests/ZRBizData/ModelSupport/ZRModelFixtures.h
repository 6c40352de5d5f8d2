#pragma once

// Fixture files of the model tests, read from the source tree by their path
// below tests/ZRBizData.

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QString modelFixturePath(const QString &relative)
{
    return QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRBizData/") + relative;
}

inline QByteArray readModelFixture(const QString &relative)
{
    QFile file(modelFixturePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture's top-level object; anything else (an array, broken JSON) reads as {}.
inline QJsonObject loadModelFixture(const QString &relative)
{
    return QJsonDocument::fromJson(readModelFixture(relative)).object();
}

inline QString readModelFixtureText(const QString &relative)
{
    QString text = QString::fromUtf8(readModelFixture(relative));
    // Golden files end with one line break for the editor's sake; the texts do not.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
