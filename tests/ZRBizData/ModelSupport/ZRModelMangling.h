#pragma once

// Mangled input for the robustness runs of the model readers: the corpus of
// mangled reply files, values that replace each member of a good reply in
// turn, and objects nested far deeper than any reply.

#include "ZRModelFixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <functional>
#include <limits>
#include <utility>

namespace zrmangle {

// The mangled corpus shared by every model test: file name and top-level
// object ({} for a file that holds no object).
inline QList<std::pair<QString, QJsonObject>> corpus()
{
    const QString folder = QStringLiteral("Quote/Model/fixtures/mangled/");
    const QStringList files = QDir(modelFixturePath(folder)).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QList<std::pair<QString, QJsonObject>> objects;
    for (const QString &file : files)
        objects.append({file, loadModelFixture(folder + file)});
    return objects;
}

// An object nested `depth` levels deep, objects and arrays in turn, the
// objects under each of `keys` in rotation; the top level holds the nest under
// every key and in an array. Its size grows linearly with the depth, so it
// also serialises.
inline QJsonObject deeplyNested(int depth, const QStringList &keys = {QStringLiteral("prepost")})
{
    const QString array = QStringLiteral("leading");
    QJsonObject inner{{QStringLiteral("price"), 1}};
    for (int i = 0; i < depth; ++i) {
        inner = i % 2 == 0 ? QJsonObject{{keys.at((i / 2) % keys.size()), inner}}
                           : QJsonObject{{array, QJsonArray{inner}}};
    }
    QJsonObject top{{array, QJsonArray{inner}}};
    for (const QString &key : keys)
        top.insert(key, inner);
    return top;
}

// Values that replace each member in turn.
inline QList<QJsonValue> replacements()
{
    return {QJsonValue(QJsonValue::Null), QJsonValue(true), QJsonValue(QStringLiteral("text")),
            QJsonValue(QStringLiteral("12")), QJsonValue(1e308), QJsonValue(-1e308), QJsonValue(9.3e18),
            QJsonValue(-9.3e18), QJsonValue(2147483648.0), QJsonValue(0.5),
            QJsonValue(std::numeric_limits<qint64>::min()), QJsonArray{1, QJsonObject{}},
            QJsonObject{}, deeplyNested(40)};
}

// Each member of `o` (and of the objects nested in it) replaced by each value.
inline void mutateEachMember(const QJsonObject &o, const std::function<void(const QJsonObject &)> &visit)
{
    const QList<QJsonValue> values = replacements();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        for (const QJsonValue &v : values) {
            QJsonObject mutated = o;
            mutated.insert(it.key(), v);
            visit(mutated);
        }
        if (it.value().isObject()) {
            mutateEachMember(it.value().toObject(), [&](const QJsonObject &inner) {
                QJsonObject mutated = o;
                mutated.insert(it.key(), inner);
                visit(mutated);
            });
        }
    }
}

// Calls `read` on the value if it is an object and on every object nested in
// it (in arrays too), down to 64 levels; returns the sum of the results.
inline int readRecursively(const QJsonValue &value, const std::function<int(const QJsonObject &)> &read,
                           int depth = 0)
{
    if (depth > 64)
        return 0;
    int count = 0;
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        count += read(o);
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            count += readRecursively(it.value(), read, depth + 1);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            count += readRecursively(element, read, depth + 1);
    }
    return count;
}

// How many of the texts are not empty, so that no reading is optimised away.
inline int nonEmptyCount(std::initializer_list<QString> texts)
{
    int n = 0;
    for (const QString &t : texts)
        n += t.isEmpty() ? 0 : 1;
    return n;
}

} // namespace zrmangle
