/*
 * Holds what the indicator settings classes share: the type and name, the tag for each type, and
 * tolerant JSON helpers for numbers and period lists. A derived toJson starts from typedJson and
 * adds its own keys, while fromJson reads over the current values through the read helpers.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1StringView>

ZRIndicatorParam::ZRIndicatorParam(EnZRIndicatorType type, QString name)
    : m_type(type), m_name(std::move(name))
{
}

ZRIndicatorParam::ZRIndicatorParam(const ZRIndicatorParam &other) = default;
ZRIndicatorParam &ZRIndicatorParam::operator=(const ZRIndicatorParam &other) = default;
ZRIndicatorParam::~ZRIndicatorParam() = default;

EnZRIndicatorType ZRIndicatorParam::type() const
{
    return m_type;
}

QString ZRIndicatorParam::name() const
{
    return m_name;
}

// A new type needs its own case here, or its tag, and so its default name and JSON "type", comes
// out as a null string.
QString ZRIndicatorParam::tagOf(EnZRIndicatorType type)
{
    switch (type) {
    case EnZRIndicatorType::MA: return QStringLiteral("MA");
    case EnZRIndicatorType::EMA: return QStringLiteral("EMA");
    case EnZRIndicatorType::BOLL: return QStringLiteral("BOLL");
    case EnZRIndicatorType::SAR: return QStringLiteral("SAR");
    case EnZRIndicatorType::VOL: return QStringLiteral("VOL");
    case EnZRIndicatorType::MACD: return QStringLiteral("MACD");
    case EnZRIndicatorType::KDJ: return QStringLiteral("KDJ");
    case EnZRIndicatorType::RSI: return QStringLiteral("RSI");
    case EnZRIndicatorType::WR: return QStringLiteral("WR");
    case EnZRIndicatorType::DMA: return QStringLiteral("DMA");
    case EnZRIndicatorType::ARBR: return QStringLiteral("ARBR");
    case EnZRIndicatorType::EMV: return QStringLiteral("EMV");
    case EnZRIndicatorType::CR: return QStringLiteral("CR");
    case EnZRIndicatorType::None: break;
    }
    return QString();
}

QJsonObject ZRIndicatorParam::typedJson() const
{
    return QJsonObject{{QStringLiteral("type"), tagOf(m_type)}};
}

void ZRIndicatorParam::readInt(const QJsonObject &json, const char *key, int &field)
{
    // The current value doubles as the fallback, so a missing key, a string or a fraction such as
    // 2.5 leaves the field alone. Range limits are left to the caller.
    field = json.value(QLatin1StringView(key)).toInt(field);
}

void ZRIndicatorParam::readDouble(const QJsonObject &json, const char *key, double &field)
{
    field = json.value(QLatin1StringView(key)).toDouble(field);
}

QList<int> ZRIndicatorParam::readPeriods(const QJsonValue &value, qsizetype maxCount)
{
    const QJsonArray array = value.toArray();
    QList<int> periods;
    for (const QJsonValue &element : array) {
        // Tested before appending, so a maxCount of 0 gives an empty list and a negative one never
        // matches.
        if (periods.size() == maxCount)
            break;
        // Strings and fractions turn into 0 and are dropped below without using up the limit: [5,
        // 0, 2.5, 10, 20] with maxCount 2 gives 5 and 10.
        const int period = element.toInt(0);
        if (period > 0)
            periods.append(period);
    }
    return periods;
}

QJsonArray ZRIndicatorParam::periodsJson(const QList<int> &periods)
{
    QJsonArray array;
    for (int period : periods)
        array.append(period);
    return array;
}
