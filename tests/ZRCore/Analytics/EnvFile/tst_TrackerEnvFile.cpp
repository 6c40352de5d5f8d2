// The collector settings read from the ".env" beside the program.
#include "ZRTrackerTestSupport.h"

#include "ZRCore/Utils/ZREnvProvider.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString envPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/.env");
}

void writeEnv(const QByteArray &text)
{
    QFile file(envPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

TEST_F(TrackerTest, TheEnvFileBesideTheProgramConfiguresTheCollector)
{
    struct Removal
    {
        ~Removal() { QFile::remove(envPath()); }
    } removal;

    // Address and token from the file; the token joins the address's own query.
    writeEnv("# collector\n ZR_SENSORS_SERVER_URL = \"" + collector->url() + "?project=default\"\r\n"
             "ZR_SENSORS_TOKEN=" + collector->token() + "\nZR_SENSORS_DEBUG=TRUE\n");
    ZRTracker::setConsented(true);
    ASSERT_TRUE(ZRTracker::init());
    EXPECT_TRUE(log.contains("[tracker] sensors target from packaged .env"));
    ZRTracker::trackScreen("from-env");
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(1));
    EXPECT_EQ(collector->uploads().first().query, "project=default&token=" + collector->token());
    EXPECT_TRUE(collector->uploads().first().tokenOk);

    ZRTracker::unInit();
    EXPECT_FALSE(ZREnvProvider::has("ZR_SENSORS_SERVER_URL")); // forgotten at the stop

    // A token from the file goes with the server environment's address too.
    writeEnv("ZR_SENSORS_TOKEN=" + collector->token() + "\n");
    ZRTracker::setServerUrl(collector->url().toStdString());
    ASSERT_TRUE(ZRTracker::init());
    EXPECT_TRUE(log.contains("[tracker] sensors target from server env"));
    ZRTracker::trackScreen("from-server-env");
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(2));
    EXPECT_EQ(collector->uploads().at(1).query, "token=" + collector->token());
    ZRTracker::unInit();

    // An unknown backend keeps tracking off.
    writeEnv("ZR_SENSORS_BACKEND=other\n");
    EXPECT_FALSE(ZRTracker::init());
    EXPECT_TRUE(log.contains("[tracker] unknown backend: other"));
    EXPECT_FALSE(ZRTracker::isInitialized());
}
