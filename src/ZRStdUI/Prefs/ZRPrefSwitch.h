#pragma once

// One persisted on/off preference: cached in memory, read lazily from the
// settings (any non-zero integer is on, a missing key is on), written and
// synced at once when it changes. The stores build on it; main thread only.
class ZRPrefSwitch
{
public:
    constexpr ZRPrefSwitch(const char *group, const char *key)
        : m_group(group)
        , m_key(key)
    {
    }

    void load();
    bool value();
    // False when the value was already the same (nothing written).
    bool store(bool on);

private:
    const char *m_group;
    const char *m_key;
    bool m_value = true;
    bool m_loaded = false;
};
