/*
 * Turns the JSON parameters of a page's track call into a named event with typed properties. The
 * name is settled first, and without one nothing is built. Then a single source object is picked
 * and its keys are walked once, each value stored by its JSON type. No state is kept between
 * calls.
 */
#include "ZRWebView/WebView/ZRH5TrackEvent.h"

#include <QJsonValue>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

constexpr const char *kZRTrackNameKeys[] = {"event", "eventName", "event_name"};
constexpr const char *kZRTrackSourceKeys[] = {"properties", "props"};

// Truncated toward zero and held within the 64-bit range (a page may send 1e300 or NaN).
int64_t trackIntegerOf(double value)
{
    if (std::isnan(value))
        return 0;
    const double cut = std::trunc(value);
    // As a double this limit rounds up to 2^63, one past the largest int64_t, so >= is needed:
    // casting 2^63 itself would be undefined.
    if (cut >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (cut <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(cut);
}

bool isTrackReservedKey(const QString &key)
{
    for (const char *name : kZRTrackNameKeys)
        if (key == QLatin1String(name))
            return true;
    for (const char *name : kZRTrackSourceKeys)
        if (key == QLatin1String(name))
            return true;
    return false;
}

} // namespace

std::optional<ZRH5TrackEvent> ZRH5TrackEvent::fromParams(const QJsonObject &params)
{
    QString name;
    for (const char *key : kZRTrackNameKeys) {
        // toString gives an empty string for a non-string, so {"event": 5, "eventName": "open"} is
        // named "open".
        name = params.value(QLatin1String(key)).toString();
        if (!name.isEmpty())
            break;
    }
    if (name.isEmpty())
        return std::nullopt;

    QJsonObject source = params;
    for (const char *key : kZRTrackSourceKeys) {
        const QJsonValue value = params.value(QLatin1String(key));
        // An empty "properties" object still wins over "props"; an array or text there is passed
        // over.
        if (value.isObject()) {
            source = value.toObject();
            break;
        }
    }

    ZRH5TrackEvent event;
    event.name = name.toStdString();
    for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
        // Applies to nested sources too: a key "event" inside "properties" is dropped.
        if (isTrackReservedKey(it.key()))
            continue;
        const std::string key = it.key().toStdString();
        const QJsonValue value = it.value();
        if (value.isDouble()) {
            // Integers the page wrote stay exact; fractions are cut.
            const QVariant number = value.toVariant();
            // Going through double would blur integers beyond 2^53; a fraction such as -2.9
            // becomes -2.
            event.properties.setInt(key, number.typeId() == QMetaType::LongLong ? number.toLongLong()
                                                                                 : trackIntegerOf(value.toDouble()));
        }
        else if (value.isBool())
            event.properties.setBool(key, value.toBool());
        else
            event.properties.setString(key, value.toVariant().toString().toStdString());
    }
    return event;
}
