#include "ZRTestProcess.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

ZRTestProcess::ZRTestProcess(QObject *parent)
    : QProcess(parent)
{
    setChildProcessModifier([this] {
        ::setpgid(0, 0);
        if (m_setup)
            m_setup();
        // The program dies with the test program too; set last, as a change
        // of user clears it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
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
