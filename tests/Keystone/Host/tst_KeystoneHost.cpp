// The host library run end to end in a process of its own, under the offscreen platform.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HostRun
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QStringList journal; // standard output: the fixture modules' lines
    QString errors;      // standard error: the host's lines
    QStringList imageFolders;    // below <data home>/image after the run
    QStringList dataHomeEntries; // the data home's own entries after the run
};

HostRun runHost(const QString &library, const QByteArray &settings = {})
{
    QTemporaryDir dataHome;
    if (!settings.isEmpty()) {
        QDir(dataHome.path()).mkpath(QStringLiteral("config"));
        QFile file(dataHome.filePath(QStringLiteral("config/settings.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZR_KEYSTONE_QUIT_AFTER_MS", "0");
    env.insert("ZR_DATA_HOME", dataHome.path());

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(ZR_KEYSTONE_DRIVER, {library});
    HostRun run;
    run.finished = process.waitForFinished(60000); // safety net only
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.journal = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.imageFolders = QDir(dataHome.filePath(QStringLiteral("image"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    run.dataHomeEntries = QDir(dataHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return run;
}

// The positions of the host's lines for the modules, in start-up order.
void expectOneLinePerModuleInOrder(const QString &errors)
{
    qsizetype at = -1;
    for (const char *name : {"zr.core", "zr.basebiz", "zr.bizdata", "zr.stdui", "zr.quote", "zr.webview"}) {
        const qsizetype next = errors.indexOf(QStringLiteral(": %1 (").arg(QLatin1String(name)));
        EXPECT_GT(next, at) << name << "\n" << errors.toStdString();
        at = next;
    }
}

} // namespace

TEST(KeystoneHost, StartsShowsItsWindowAndExitsCleanly)
{
    const HostRun run = runHost(ZR_KEYSTONE_LIBRARY);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    expectOneLinePerModuleInOrder(run.errors);
    EXPECT_TRUE(run.errors.contains("feedback session generation: 1")) << run.errors.toStdString();
}

TEST(KeystoneHost, LoadsTheModulesBesideItInOrderAndUnregistersThemAtExit)
{
    // A host folder of its own: the host library, two modules and a library
    // in a module's place that is not a module.
    QTemporaryDir folder(QDir(ZR_KEYSTONE_SCRATCH).filePath("host-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const std::pair<const char *, const char *> files[] = {
        {ZR_KEYSTONE_LIBRARY, "libKeystone.so"},
        {ZRFX_HOST_QUOTE_PATH, "libZRQuote.so"},
        {ZRFX_HOST_WEBVIEW_PATH, "libZRWebView.so"},
        {ZRFX_NODESTROY_PATH, "libZRStdUI.so"},
    };
    for (const auto &[from, to] : files)
        ASSERT_TRUE(QFile::copy(from, folder.filePath(to))) << to;

    const HostRun run = runHost(folder.filePath("libKeystone.so"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    expectOneLinePerModuleInOrder(run.errors);
    EXPECT_TRUE(run.errors.contains("module library absent, skipped: zr.core")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("not a loadable module, skipped: zr.stdui")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("module loaded: zr.webview")) << run.errors.toStdString();

    const QStringList expected = {
        "zr.quote onInit",
        "zr.quote event 1 zr.quote",
        "zr.webview onInit",
        "zr.quote event 1 zr.webview",
        "zr.webview event 1 zr.webview",
        // shut-down: reverse registration order
        "zr.quote event 2 zr.webview",
        "zr.webview event 2 zr.webview",
        "zr.webview onDestroy",
        "zr.webview destroyZRPluginModule",
        "zr.webview deleted",
        "zr.quote event 2 zr.quote",
        "zr.quote onDestroy",
        "zr.quote destroyZRPluginModule",
        "zr.quote deleted",
    };
    EXPECT_EQ(run.journal, expected);
}

TEST(KeystoneHost, StoredEnvironmentThatIsNoKnownNameLeavesTheImageCacheInPlace)
{
    // The data home is the temporary folder's; "../x" would put the cache beside "image".
    const HostRun run = runHost(ZR_KEYSTONE_LIBRARY, "[server]\nenv=../x\n");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.imageFolders, QStringList{QStringLiteral("prd")});
    EXPECT_FALSE(run.dataHomeEntries.contains(QStringLiteral("x"))) << run.dataHomeEntries.join(u' ').toStdString();
}
