/*
 * Puts itself in the process-wide log pointer and gathers what is written there under one mutex,
 * which the readers take too. Captures may nest but must end in reverse order, as each puts back
 * the pointer it found.
 */
#include "ZRTestLogCapture.h"

#include "ZRCore/Log/ZRLogRateLimit.h"

ZRTestLogCapture::ZRTestLogCapture(zr::EnZRLogLevel minimum)
    : m_previous(zr::g_zr_log_ptr)
{
    m_id = 1;
    // Clears the bits below minimum: a value of 2 turns 0x3F into 0x0F, then 0x3C.
    m_levelMask = (0x3Fu >> minimum) << minimum;
    // A new log folds nothing of what an earlier one wrote.
    zr::ZRLogRateLimit::shared().clear();
    zr::g_zr_log_ptr = this;
}

ZRTestLogCapture::~ZRTestLogCapture()
{
    zr::g_zr_log_ptr = m_previous;
}

void ZRTestLogCapture::write(zr::EnZRLogLevel level, zr::EnZRLogCategory category, std::string_view text)
{
    std::lock_guard lock(m_mutex);
    m_records.push_back({level, category, std::string(text)});
}

std::vector<ZRTestLogCapture::Record> ZRTestLogCapture::records() const
{
    // Copied under the lock, so callers can walk the result while other threads write.
    std::lock_guard lock(m_mutex);
    return m_records;
}

bool ZRTestLogCapture::contains(std::string_view fragment) const
{
    std::lock_guard lock(m_mutex);
    for (const Record &r : m_records) {
        if (r.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

std::string ZRTestLogCapture::dump() const
{
    std::lock_guard lock(m_mutex);
    std::string all;
    for (const Record &r : m_records)
        all.append(r.text).append("\n");
    return all;
}
