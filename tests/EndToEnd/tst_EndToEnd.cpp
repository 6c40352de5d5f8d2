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
#include "common/ZRTestOtherUser.h"
#include "common/ZRTestProcess.h"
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

// The walk's window fits the screen it runs on: the offscreen platform's
// screen is given the size of a desktop screen, as tools/velmora gives it,
// in a file of the data home.
QString offscreenPlatform(const QString &home, const QSize &screen)
{
    const QString file = QDir(home).filePath(QStringLiteral("offscreen-screen.json"));
    QFile config(file);
    if (config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        config.write(QStringLiteral(R"({"screens":[{"name":"walk","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                         .arg(screen.width())
                         .arg(screen.height())
                         .toUtf8());
    return QStringLiteral("offscreen:configfile=") + file;
}

QProcessEnvironment clientEnvironment(const QString &home, const QSize &screen = QSize(1920, 1080),
                                      const QString &account = QStringLiteral("demo@velmora.test"),
                                      const QString &password = QStringLiteral("velmora-demo"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), offscreenPlatform(home, screen));
    env.insert(QStringLiteral("ZR_DATA_HOME"), home);
    // The web engine's cache holds a lock: a client of its own never waits on another run's.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("ZR_LOGIN_ACCOUNT"), account);
    env.insert(QStringLiteral("ZR_LOGIN_PASSWORD"), password);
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

// Each step's picture in both skins, of the size the walk gives its window
// on a 1920 x 1080 screen, or of `size` for every step.
void expectPictures(const QString &dir, const QStringList &steps, const QSize &size = QSize())
{
    for (const QString &step : steps) {
        for (const char *skin : {"light", "dark"}) {
            const QString file = QDir(dir).filePath(QStringLiteral("client-%1-%2.png").arg(step, QLatin1String(skin)));
            const QImage image(file);
            EXPECT_FALSE(image.isNull()) << file.toStdString();
            if (size.isValid())
                EXPECT_EQ(image.size(), size) << file.toStdString();
            else
                EXPECT_EQ(image.width(), step == QLatin1String(kResizedStep) ? kResizedWidth : 1600) << file.toStdString();
        }
    }
}

// The client started over the data home, walking only `steps` (comma
// separated): it ends by itself, every step reached in both skins. Started
// as `user` when given, whose the data home and the pictures' folder are made.
void expectStepReached(const QString &home, const PlatformPorts &ports, const QString &steps,
                       QProcessEnvironment env, const QSize &size = QSize(), const ZRTestOtherUser *user = nullptr)
{
    SCOPED_TRACE(steps.toStdString());
    QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    ZRTestProcess client;
    if (user) {
        ASSERT_TRUE(QDir().mkpath(home) && user->give(home) && user->give(shots.path()));
        env.insert(QStringLiteral("HOME"), home);
        user->startsAsTheUser(client);
    }
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(QStringLiteral(ZR_VELMORA), clientArguments(ports, shots.path()) << QStringLiteral("--walk-steps=") + steps);
    const bool finished = waitUntil([&] { return client.state() == QProcess::NotRunning; }, kRestoredRunMs);
    if (!finished) {
        client.kill();
        client.waitForFinished();
    }
    const QString errors = QString::fromUtf8(client.readAllStandardError());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("NOT reached"))) << errors.toStdString();
    expectPictures(shots.path(), steps.split(QLatin1Char(',')), size);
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
    auto platform = std::make_unique<ZRTestProcess>();
    const std::optional<PlatformPorts> ports = startPlatform(*platform, stockDb, stateFile);
    ASSERT_TRUE(ports) << platform->readAllStandardError().toStdString();

    ZRTestProcess client;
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
        platform = std::make_unique<ZRTestProcess>();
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
    expectStepReached(home.path(), *ports, QStringLiteral("restored"), clientEnvironment(home.path()));

    // The platform anew, without its state: the client's stored session is
    // unknown to it, and the client over the same data home still shows quotes.
    platform->kill();
    platform->waitForFinished();
    ASSERT_TRUE(QFile::remove(stateFile));
    platform = std::make_unique<ZRTestProcess>();
    ASSERT_TRUE(startPlatform(*platform, QString(), stateFile, *ports)) << platform->readAllStandardError().toStdString();
    expectStepReached(home.path(), *ports, QStringLiteral("restart"), clientEnvironment(home.path()));
}

// A walk of the quote page, the chart's steps and the ticket, as one account
// after the other runs it: the walk opens its own security whatever the
// account's watch list starts with (the busy account's starts with usTSLA).
// On a 1280 x 800 screen every picture is the screen's size, and the MACD
// chip the narrower chart folds into its row's box is chosen from there.
TEST(EndToEnd, EveryAccountWalksToTheTicketAndTheWindowFitsTheScreen)
{
    QTemporaryDir platformDir;
    ASSERT_TRUE(platformDir.isValid());
    const QString stockDb = QFileInfo(QStringLiteral(ZR_VELMORA)).dir().filePath(QStringLiteral("data/stock.db"));
    ZRTestProcess platform;
    const std::optional<PlatformPorts> ports =
        startPlatform(platform, stockDb, platformDir.filePath(QStringLiteral("state.json")));
    ASSERT_TRUE(ports) << platform.readAllStandardError().toStdString();
    const struct
    {
        const char *account;
        const char *password;
        QSize screen;
        QSize pictures; // invalid: the walk's own sizes
    } runs[] = {
        {"busy@velmora.test", "velmora-busy", QSize(1920, 1080), QSize()},
        {"demo@velmora.test", "velmora-demo", QSize(1280, 800), QSize(1280, 800)},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.account);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        expectStepReached(home.path(), *ports, QStringLiteral("quote,resized,collapsed,period,older,macd,trade"),
                          clientEnvironment(home.path(), run.screen, QLatin1String(run.account),
                                            QLatin1String(run.password)),
                          run.pictures);
    }
    platform.kill();
    platform.waitForFinished();
}

// A run of root's (the README's set-up) and then one of another user of the
// machine over the same program folder: that user's client has its texts
// (the walk's first step checks them) and reaches the step.
TEST(EndToEnd, AnotherUserAfterARunOfRootsHasTheTexts)
{
    const ZRTestOtherUser user;
    if (!user.available())
        GTEST_SKIP() << kZRNotRoot;
    QTemporaryDir homes;
    QTemporaryDir platformDir;
    ASSERT_TRUE(homes.isValid() && platformDir.isValid());
    ASSERT_TRUE(QFile::setPermissions(homes.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ExeOther));
    const QString stockDb = QFileInfo(QStringLiteral(ZR_VELMORA)).dir().filePath(QStringLiteral("data/stock.db"));
    ZRTestProcess platform;
    const std::optional<PlatformPorts> ports =
        startPlatform(platform, stockDb, platformDir.filePath(QStringLiteral("state.json")));
    ASSERT_TRUE(ports) << platform.readAllStandardError().toStdString();
    // Root's run downloads the platform's packs.
    const QString rootHome = homes.filePath(QStringLiteral("root"));
    const QString otherHome = homes.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(rootHome) && QDir().mkpath(otherHome));
    expectStepReached(rootHome, *ports, QStringLiteral("quote"), clientEnvironment(rootHome));
    expectStepReached(otherHome, *ports, QStringLiteral("quote"), clientEnvironment(otherHome), QSize(), &user);
    platform.kill();
    platform.waitForFinished();
}
