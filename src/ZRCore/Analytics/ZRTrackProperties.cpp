/*
 * Stores typed event properties in a hash map keyed by name. The setters build a whole tagged
 * value and put it in place of the old one, and the readers hand out pointers or references into
 * the map instead of copies.
 */
#include "ZRCore/Analytics/ZRTrackProperties.h"

ZRTrackProperties::ZRTrackProperties() = default;
ZRTrackProperties::~ZRTrackProperties() = default;
ZRTrackProperties::ZRTrackProperties(const ZRTrackProperties &other) = default;
ZRTrackProperties &ZRTrackProperties::operator=(const ZRTrackProperties &other) = default;

ZRTrackProperties::ZRTrackProperties(ZRTrackProperties &&other) noexcept
    : m_values(std::move(other.m_values))
{
    // The standard leaves a moved-from map in an unspecified state, so the promised emptiness
    // needs this clear.
    other.m_values.clear();
}

ZRTrackProperties &ZRTrackProperties::operator=(ZRTrackProperties &&other) noexcept
{
    // Without this check, assigning a bag to itself would end in the clear below and lose its
    // values.
    if (this != &other) {
        m_values = std::move(other.m_values);
        other.m_values.clear();
    }
    return *this;
}

void ZRTrackProperties::setString(const std::string &name, const std::string &value)
{
    // Starting from a fresh value resets the other slots: a name that held the integer 5 has
    // intValue 0 after this call.
    ZRPropValue v;
    v.type = ZRPropValue::kString;
    v.stringValue = value;
    m_values[name] = std::move(v);
}

void ZRTrackProperties::setInt(const std::string &name, int64_t value)
{
    ZRPropValue v;
    v.type = ZRPropValue::kInt;
    v.intValue = value;
    m_values[name] = std::move(v);
}

void ZRTrackProperties::setBool(const std::string &name, bool value)
{
    ZRPropValue v;
    v.type = ZRPropValue::kBool;
    v.boolValue = value;
    m_values[name] = std::move(v);
}

void ZRTrackProperties::setDouble(const std::string &name, double value)
{
    ZRPropValue v;
    v.type = ZRPropValue::kDouble;
    v.doubleValue = value;
    m_values[name] = std::move(v);
}

void ZRTrackProperties::setValue(const std::string &name, const ZRPropValue &value)
{
    m_values[name] = value;
}

bool ZRTrackProperties::contains(const std::string &name) const
{
    return m_values.count(name) != 0;
}

const ZRPropValue *ZRTrackProperties::find(const std::string &name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

bool ZRTrackProperties::empty() const
{
    return m_values.empty();
}

const ZRTrackProperties::Map &ZRTrackProperties::values() const
{
    return m_values;
}
