#pragma once

#include "ZRCore/Analytics/ZRPropValue.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <string>
#include <unordered_map>

// The typed property bag of an analytics event. Names are UTF-8 and compared
// byte by byte; setting an existing name replaces its whole value, so a name
// has one type at a time. Not locked: filled by one thread, then copied.
class ZRCORE_EXPORT ZRTrackProperties
{
public:
    using Map = std::unordered_map<std::string, ZRPropValue>;

    ZRTrackProperties();
    ~ZRTrackProperties();
    ZRTrackProperties(const ZRTrackProperties &other);
    ZRTrackProperties &operator=(const ZRTrackProperties &other);
    // The moved-from bag is empty.
    ZRTrackProperties(ZRTrackProperties &&other) noexcept;
    ZRTrackProperties &operator=(ZRTrackProperties &&other) noexcept;

    void setString(const std::string &name, const std::string &value);
    void setInt(const std::string &name, int64_t value);
    void setBool(const std::string &name, bool value);
    void setDouble(const std::string &name, double value);
    // Stores a copy unchanged.
    void setValue(const std::string &name, const ZRPropValue &value);

    bool contains(const std::string &name) const;
    // Null when absent; valid until the bag changes.
    const ZRPropValue *find(const std::string &name) const;
    bool empty() const;
    // Iteration order carries no meaning.
    const Map &values() const;

private:
    Map m_values;
};
