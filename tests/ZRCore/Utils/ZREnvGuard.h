/*
 * Records a variable's state before each change and, on destruction, undoes the changes from last
 * to first.
 */
#pragma once

// Sets or unsets environment variables for one test and puts the old values back.
#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

class ZREnvGuard
{
public:
    ~ZREnvGuard()
    {
        // Newest first matters when a name is changed twice: from a to b to c saves a, then b, and
        // only the reverse order ends with a.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    void remember(const char *name)
    {
        // Stays empty for a variable that was not set, which qgetenv alone cannot tell from an
        // empty one.
        std::optional<QByteArray> value;
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        m_saved.emplace_back(QByteArray(name), value);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
