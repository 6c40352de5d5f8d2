#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include "Utils/ZRStderrCapture.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// The console output goes to a pipe nobody reads: the log's writer blocks in
// it for good, and the forced flush has to give up on it.
TEST(LogFlush, StuckWriterIsAbandonedAfterTheTimeOut)
{
    {
        QSettings settings(QString::fromStdString(IZRConfig::settingsFilePath()), QSettings::IniFormat);
        settings.setValue(QStringLiteral("log/level"), QStringLiteral("all"));
    }
    QTemporaryDir dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
    std::fflush(stdout);
    const int savedStdout = ::dup(1);
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[1]);

    ZRLog::init(dir.path().toStdString(), "ZR");
    const bool created = zr::g_zr_log_ptr != nullptr;
    // Far more than the pipe holds.
    for (int i = 0; i < 2000; ++i)
        ZRLOG_INFO(Core, "[stuck] filler {} {}", i, std::string(100, 'x'));

    ZRStderrCapture err;
    zrlog::forceFlush();
    const std::string errors = err.text();
    err.restore();

    // The writer stays blocked in the pipe until the process ends.
    ::dup2(savedStdout, 1);
    ::close(savedStdout);

    EXPECT_TRUE(created);
    EXPECT_EQ(errors, "[ZRLog] force flush timed out after 2000ms, giving up (log worker stuck?)\n");
    EXPECT_EQ(zr::g_zr_log_ptr, nullptr);
}
