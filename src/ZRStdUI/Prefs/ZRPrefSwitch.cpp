/*
 * Caches one integer setting as a switch and writes changes through to the configuration.
 */
#include "ZRStdUI/Prefs/ZRPrefSwitch.h"

#include "ZRCore/Config/IZRConfig.h"

void ZRPrefSwitch::load()
{
    m_value = IZRConfig::getInt(m_group, m_key, 1) != 0;
    m_loaded = true;
}

bool ZRPrefSwitch::value()
{
    if (!m_loaded)
        load();
    return m_value;
}

bool ZRPrefSwitch::store(bool on)
{
    // value() loads first if needed, so the comparison uses the persisted state.
    if (value() == on)
        return false;
    m_value = on;
    IZRConfig::setInt(m_group, m_key, on ? 1 : 0);
    IZRConfig::sync();
    return true;
}
