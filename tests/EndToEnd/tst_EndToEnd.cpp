// The client run as `tools/velmora client --screenshots=DIR` runs it: the
// platform program on free ports with a state file, the Velmora program logged
// in with the demo account in a data home of its own, walking the session by
// its own events in both skins: the quote page, the title search, the security
// opened, the page in a smaller window and with its detail column collapsed,
// its chart on 5-minute bars dragged back to an older page with MACD,
// the trade page's ticket on it, the unlock, the confirmation, the open order
// and, at the end of each pass, the platform killed for 10 s and started again
// on the same ports (the chart has its history again). The platform's Hong
// Kong and New York stand in their morning sessions, so the walk passes at
// any hour and its restarts run their clocks on. Then the client starts
// again over the same data home and finds the chart as it was left; and once
// more after the platform started anew without its state, over a stored
// session the platform no longer knows: quotes show.
#include "common/ZRTestWait.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Generous: CI runs this on two loaded cores.
constexpr int kPlatformStartMs = 60000;
constexpr int kSessionMs = 360000;
constexpr int kRestoredRunMs = 120000;
// How long the platform stays away: the behaviour under test, not a wait for a signal.
constexpr int kOutageMs = 10000;
// The line the walk writes when it wants the platform gone.
constexpr char kOutageRequest[] = "walk: platform outage wanted";
// The walk's steps, each saved in both skins.
const QStringList kSteps{"quote",  "other",     "search", "security",   "resized", "collapsed", "period", "older",
                         "macd",   "trade",     "preview", "unlock",    "confirmation", "order",
                         "modifying", "modify", "cancelling", "cancel", "fill",   "switch", "outage"};
// The picture of the smaller window; every other one is the walk's 1600 pixels wide.
constexpr char kResizedStep[] = "resized";
constexpr int kResizedWidth = 1280;
// Steps that each send one new order.
const QStringList kOrderSteps{"order", "fill"};

struct PlatformPorts
{
    int http = 0;
    int ws = 0;
};

// Starts the platform program on the given ports (0: free ones) with the state
// file, writing the reference database first unless `stockDb` is empty (a
// restart leaves the one the running client reads); its first line names the
// ports it chose.
std::optional<PlatformPorts> startPlatform(QProcess &platform, const QString &stockDb, const QString &stateFile,
                                           PlatformPorts ports = {})
{
    platform.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments{QStringLiteral("--lang-packs"), QStringLiteral(ZR_LANG_PACKS),
                          QStringLiteral("--state-file"), stateFile,
                          QStringLiteral("--http-port"), QString::number(ports.http),
                          QStringLiteral("--ws-port"), QString::number(ports.ws),
                          // The walk's buy under the bid stays open, its buy over the ask fills,
                          // in Hong Kong's and New York's sessions whatever the hour (as tools/velmora runs it).
                          QStringLiteral("--fill-delay-ms=1000"), QStringLiteral("--market-clock=hk=10:00,us=10:00")};
    if (!stockDb.isEmpty())
        arguments << QStringLiteral("--stock-db") << stockDb;
    platform.start(QStringLiteral(ZR_TEST_PLATFORM), arguments);
    QByteArray line;
    const bool named = waitUntil([&] {
        if (platform.canReadLine())
            line = platform.readLine();
        return !line.isEmpty() || platform.state() == QProcess::NotRunning;
    }, kPlatformStartMs);
    if (!named || line.isEmpty())
        return std::nullopt;
    const QJsonObject chosen = QJsonDocument::fromJson(line.trimmed()).object();
    PlatformPorts result{chosen.value(QStringLiteral("http")).toInt(), chosen.value(QStringLiteral("ws")).toInt()};
    if (result.http <= 0 || result.ws <= 0)
        return std::nullopt;
    return result;
}

QProcessEnvironment clientEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZR_DATA_HOME"), home);
    // The web engine's cache holds a lock: a client of its own never waits on another run's.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("ZR_LOGIN_ACCOUNT"), QStringLiteral("demo@velmora.test"));
    env.insert(QStringLiteral("ZR_LOGIN_PASSWORD"), QStringLiteral("velmora-demo"));
    env.insert(QStringLiteral("ZR_TRADE_PASSWORD"), QStringLiteral("246810"));
    env.insert(QStringLiteral("ZR_LOGIN_ACCOUNT2"), QStringLiteral("second@velmora.test"));
    env.insert(QStringLiteral("ZR_LOGIN_PASSWORD2"), QStringLiteral("velmora-second"));
    env.insert(QStringLiteral("ZR_TRADE_PASSWORD2"), QStringLiteral("135790"));
    env.insert(QStringLiteral("ZR_QUOTE_CODES"), QStringLiteral("hk00700,usAAPL,usTSLA"));
    env.insert(QStringLiteral("ZR_LAUNCHER_NO_DIALOG"), QStringLiteral("1"));
    return env;
}

QStringList clientArguments(const PlatformPorts &ports, const QString &shots)
{
    return {QStringLiteral("--platform-url=http://127.0.0.1:%1").arg(ports.http),
            QStringLiteral("--platform-push-url=ws://127.0.0.1:%1/pcws").arg(ports.ws),
            QStringLiteral("--screenshots=%1").arg(shots)};
}

void expectPictures(const QString &dir, const QStringList &steps)
{
    for (const QString &step : steps) {
        for (const char *skin : {"light", "dark"}) {
            const QString file = QDir(dir).filePath(QStringLiteral("client-%1-%2.png").arg(step, QLatin1String(skin)));
            const QImage image(file);
            EXPECT_FALSE(image.isNull()) << file.toStdString();
            EXPECT_EQ(image.width(), step == QLatin1String(kResizedStep) ? kResizedWidth : 1600) << file.toStdString();
        }
    }
}

// The client started once more over the data home, walking only `step`: it
// ends by itself, reached in both skins.
void expectStepReached(const QString &home, const PlatformPorts &ports, const QString &step)
{
    SCOPED_TRACE(step.toStdString());
    QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    QProcess client;
    client.setProcessEnvironment(clientEnvironment(home));
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(QStringLiteral(ZR_VELMORA), clientArguments(ports, shots.path()) << QStringLiteral("--walk-steps=") + step);
    const bool finished = waitUntil([&] { return client.state() == QProcess::NotRunning; }, kRestoredRunMs);
    if (!finished) {
        client.kill();
        client.waitForFinished();
    }
    const QString errors = QString::fromUtf8(client.readAllStandardError());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("NOT reached"))) << errors.toStdString();
    expectPictures(shots.path(), {step});
}

QJsonObject readState(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

} // namespace

TEST(EndToEnd, SessionReachesEveryStepInBothSkinsAndTheChartComesBackAfterARestart)
{
    QTemporaryDir home;
    QTemporaryDir shots;
    QTemporaryDir platformDir;
    ASSERT_TRUE(home.isValid() && shots.isValid() && platformDir.isValid());
    const QString stateFile = platformDir.filePath(QStringLiteral("state.json"));

    // The reference database goes where the client reads it: beside the program.
    const QString stockDb = QFileInfo(QStringLiteral(ZR_VELMORA)).dir().filePath(QStringLiteral("data/stock.db"));
    auto platform = std::make_unique<QProcess>();
    const std::optional<PlatformPorts> ports = startPlatform(*platform, stockDb, stateFile);
    ASSERT_TRUE(ports) << platform->readAllStandardError().toStdString();

    QProcess client;
    client.setProcessEnvironment(clientEnvironment(home.path()));
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(QStringLiteral(ZR_VELMORA), clientArguments(*ports, shots.path()));

    // Each pass ends asking for the outage: the platform is killed, stays away
    // for kOutageMs and comes back on the same ports with its state file.
    QString errors;
    int outages = 0;
    qint64 lastRestartMs = 0;
    bool platformBack = true;
    const QDeadlineTimer sessionEnd(kSessionMs);
    while (client.state() != QProcess::NotRunning && !sessionEnd.hasExpired() && platformBack) {
        waitUntil([&] {
            errors += QString::fromUtf8(client.readAllStandardError());
            return client.state() == QProcess::NotRunning || errors.count(QLatin1String(kOutageRequest)) > outages;
        }, int(qMax<qint64>(1, sessionEnd.remainingTime())));
        if (errors.count(QLatin1String(kOutageRequest)) <= outages)
            continue;
        ++outages;
        platform->kill();
        platform->waitForFinished();
        const QDeadlineTimer away(kOutageMs);
        waitUntil([&] {
            errors += QString::fromUtf8(client.readAllStandardError());
            return away.hasExpired();
        }, kOutageMs + 5000);
        platform = std::make_unique<QProcess>();
        const std::optional<PlatformPorts> again = startPlatform(*platform, QString(), stateFile, *ports);
        platformBack = again && again->http == ports->http && again->ws == ports->ws;
        lastRestartMs = QDateTime::currentMSecsSinceEpoch();
    }
    const bool finished = client.state() == QProcess::NotRunning || client.waitForFinished(1000);
    if (!finished) {
        client.kill();
        client.waitForFinished();
    }
    errors += QString::fromUtf8(client.readAllStandardError());
    ASSERT_TRUE(platformBack) << platform->readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();

    // One picture per step and skin, each reached (the walk says which were not).
    EXPECT_FALSE(errors.contains(QLatin1String("NOT reached"))) << errors.toStdString();
    expectPictures(shots.path(), kSteps);
    EXPECT_EQ(outages, 2);

    // Every order the walk sent was recorded once, and nothing was sent again
    // once the platform was back after the last outage.
    const QJsonArray journal = readState(stateFile).value("trade").toObject().value("journal").toArray();
    QSet<QString> requestIds;
    QSet<QString> orderIds;
    int creates = 0;
    for (const QJsonValue &entry : journal) {
        EXPECT_LT(entry["atMs"].toInteger(), lastRestartMs) << entry.toObject().value("path").toString().toStdString();
        if (entry["path"].toString() != QLatin1String("/trade/v4/OrderCreate"))
            continue;
        ++creates;
        EXPECT_EQ(entry["answer"].toString(), QLatin1String("result"));
        requestIds.insert(entry["requestId"].toString());
        orderIds.insert(entry["orderId"].toString());
    }
    EXPECT_EQ(creates, 2 * kOrderSteps.size());
    EXPECT_EQ(requestIds.size(), creates);
    EXPECT_EQ(orderIds.size(), creates);

    // The client again over the same data home: the chart as the walk left it.
    expectStepReached(home.path(), *ports, QStringLiteral("restored"));

    // The platform anew, without its state: the client's stored session is
    // unknown to it, and the client over the same data home still shows quotes.
    platform->kill();
    platform->waitForFinished();
    ASSERT_TRUE(QFile::remove(stateFile));
    platform = std::make_unique<QProcess>();
    ASSERT_TRUE(startPlatform(*platform, QString(), stateFile, *ports)) << platform->readAllStandardError().toStdString();
    expectStepReached(home.path(), *ports, QStringLiteral("restart"));
}
