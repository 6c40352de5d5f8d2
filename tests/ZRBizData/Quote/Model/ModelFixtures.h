#pragma once

// Fixture files of the quote model tests.

#include "ZRBizData/ModelSupport/ZRModelFixtures.h"

inline QString fixturePath(const QString &name)
{
    return modelFixturePath(QStringLiteral("Quote/Model/fixtures/") + name);
}

inline QByteArray readFixture(const QString &name)
{
    return readModelFixture(QStringLiteral("Quote/Model/fixtures/") + name);
}

inline QJsonObject loadFixture(const QString &name)
{
    return loadModelFixture(QStringLiteral("Quote/Model/fixtures/") + name);
}

inline QString readFixtureText(const QString &name)
{
    return readModelFixtureText(QStringLiteral("Quote/Model/fixtures/") + name);
}
