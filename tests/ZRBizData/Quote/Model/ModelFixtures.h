#pragma once

// Fixture files of the model tests, read from the source tree.

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRBizData/Quote/Model/fixtures/") + name;
}

inline QByteArray readFixture(const QString &name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture's top-level object; anything else (an array, broken JSON) reads as {}.
inline QJsonObject loadFixture(const QString &name)
{
    return QJsonDocument::fromJson(readFixture(name)).object();
}

inline QString readFixtureText(const QString &name)
{
    QString text = QString::fromUtf8(readFixture(name));
    // Golden files end with one line break for the editor's sake; the texts do not.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
