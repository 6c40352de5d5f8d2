#pragma once

// Makes every file this process writes stop growing at `bytes`, as on a full
// disk, while alive: writes past the limit fail (EFBIG) instead of raising
// SIGXFSZ. Works for root too, where permissions stop nothing.
#include <csignal>

#include <sys/resource.h>

class ZRFileSizeLimit
{
public:
    explicit ZRFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &capped) == 0;
        if (!m_active)
            std::signal(SIGXFSZ, m_previousHandler);
    }
    ~ZRFileSizeLimit() { lift(); }
    ZRFileSizeLimit(const ZRFileSizeLimit &) = delete;
    ZRFileSizeLimit &operator=(const ZRFileSizeLimit &) = delete;

    bool active() const { return m_active; }

    // Space comes back.
    void lift()
    {
        if (!m_active)
            return;
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
        m_active = false;
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};
