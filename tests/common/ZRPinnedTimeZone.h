#pragma once

// Pins the process's time zone for a test and puts the previous one back:
// what a test shows must not depend on the zone of the machine it runs on.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace zrtest {

class PinnedTimeZone
{
public:
    // A zone name ("Europe/Berlin") or a POSIX rule ("CST-8", no zone database needed).
    explicit PinnedTimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~PinnedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    PinnedTimeZone(const PinnedTimeZone &) = delete;
    PinnedTimeZone &operator=(const PinnedTimeZone &) = delete;

private:
    bool m_had;
    QByteArray m_previous;
};

} // namespace zrtest
