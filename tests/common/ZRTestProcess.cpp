#include "ZRTestProcess.h"

#include <csignal>

#include <unistd.h>

ZRTestProcess::ZRTestProcess(QObject *parent)
    : QProcess(parent)
{
    setChildProcessModifier([this] {
        ::setpgid(0, 0);
        if (m_setup)
            m_setup();
    });
}

ZRTestProcess::~ZRTestProcess()
{
    end();
}

void ZRTestProcess::setChildSetup(std::function<void()> setup)
{
    m_setup = std::move(setup);
}

void ZRTestProcess::end()
{
    if (state() == QProcess::NotRunning)
        return;
    // The program leads its group: its pid names the group.
    if (const qint64 group = processId(); group > 0)
        ::kill(-pid_t(group), SIGKILL);
    waitForFinished(30000);
}
