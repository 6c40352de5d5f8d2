// The client run as `tools/velmora client --screenshots=DIR` runs it: the
// platform program on free ports, the Velmora program logged in with the demo
// account in a data home of its own, walking the session by its own events in
// both skins: the quote page, the title search, the security opened, the
// trade page's ticket on it, the unlock, the confirmation, the open order.
#include "common/ZRTestWait.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Generous: CI runs this on two loaded cores.
constexpr int kPlatformStartMs = 60000;
constexpr int kSessionMs = 240000;

struct PlatformPorts
{
    int http = 0;
    int ws = 0;
};

// Starts the platform program; its first line names the ports it chose.
std::optional<PlatformPorts> startPlatform(QProcess &platform, const QString &stockDb)
{
    platform.setProcessChannelMode(QProcess::SeparateChannels);
    platform.start(QStringLiteral(ZR_TEST_PLATFORM),
                   {QStringLiteral("--lang-packs"), QStringLiteral(ZR_LANG_PACKS), QStringLiteral("--stock-db"), stockDb,
                    // The walk's buy under the bid stays open, its buy over the ask fills.
                    QStringLiteral("--fill-delay-ms=1000")});
    QByteArray line;
    const bool named = waitUntil([&] {
        if (platform.canReadLine())
            line = platform.readLine();
        return !line.isEmpty() || platform.state() == QProcess::NotRunning;
    }, kPlatformStartMs);
    if (!named || line.isEmpty())
        return std::nullopt;
    const QJsonObject ports = QJsonDocument::fromJson(line.trimmed()).object();
    PlatformPorts result{ports.value(QStringLiteral("http")).toInt(), ports.value(QStringLiteral("ws")).toInt()};
    if (result.http <= 0 || result.ws <= 0)
        return std::nullopt;
    return result;
}

} // namespace

TEST(EndToEnd, SessionReachesEveryStepInBothSkins)
{
    QTemporaryDir home;
    QTemporaryDir shots;
    ASSERT_TRUE(home.isValid() && shots.isValid());

    // The reference database goes where the client reads it: beside the program.
    QProcess platform;
    const QString stockDb = QFileInfo(QStringLiteral(ZR_VELMORA)).dir().filePath(QStringLiteral("data/stock.db"));
    const std::optional<PlatformPorts> ports = startPlatform(platform, stockDb);
    ASSERT_TRUE(ports) << platform.readAllStandardError().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZR_DATA_HOME"), home.path());
    env.insert(QStringLiteral("ZR_LOGIN_ACCOUNT"), QStringLiteral("demo@velmora.test"));
    env.insert(QStringLiteral("ZR_LOGIN_PASSWORD"), QStringLiteral("velmora-demo"));
    env.insert(QStringLiteral("ZR_TRADE_PASSWORD"), QStringLiteral("246810"));
    env.insert(QStringLiteral("ZR_LOGIN_ACCOUNT2"), QStringLiteral("second@velmora.test"));
    env.insert(QStringLiteral("ZR_LOGIN_PASSWORD2"), QStringLiteral("velmora-second"));
    env.insert(QStringLiteral("ZR_TRADE_PASSWORD2"), QStringLiteral("135790"));
    env.insert(QStringLiteral("ZR_QUOTE_CODES"), QStringLiteral("hk00700,usAAPL,usTSLA"));
    env.insert(QStringLiteral("ZR_LAUNCHER_NO_DIALOG"), QStringLiteral("1"));
    QProcess client;
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(QStringLiteral(ZR_VELMORA),
                 {QStringLiteral("--platform-url=http://127.0.0.1:%1").arg(ports->http),
                  QStringLiteral("--platform-push-url=ws://127.0.0.1:%1/pcws").arg(ports->ws),
                  QStringLiteral("--screenshots=%1").arg(shots.path())});
    const bool finished = waitUntil([&] { return client.state() == QProcess::NotRunning; }, kSessionMs);
    if (!finished) {
        client.kill();
        client.waitForFinished();
    }
    const QString errors = QString::fromUtf8(client.readAllStandardError());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();

    // One picture per step and skin, each reached (the walk says which were not).
    EXPECT_FALSE(errors.contains(QLatin1String("NOT reached"))) << errors.toStdString();
    for (const char *step : {"quote", "other", "search", "security", "trade", "preview", "unlock", "confirmation", "order", "modifying", "modify", "cancelling", "cancel", "fill", "switch"}) {
        for (const char *skin : {"light", "dark"}) {
            const QString file = QDir(shots.path()).filePath(QStringLiteral("client-%1-%2.png")
                                                                 .arg(QLatin1String(step), QLatin1String(skin)));
            const QImage image(file);
            EXPECT_FALSE(image.isNull()) << file.toStdString();
            EXPECT_EQ(image.width(), 1600) << file.toStdString();
        }
    }
}
