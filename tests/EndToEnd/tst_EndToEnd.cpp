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
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QDirIterator>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <sys/stat.h>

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
// ports it chose. Started as `user` when given.
std::optional<PlatformPorts> startPlatform(ZRTestProcess &platform, const QString &stockDb, const QString &stateFile,
                                           PlatformPorts ports = {}, const ZRTestOtherUser *user = nullptr)
{
    platform.setProcessChannelMode(QProcess::SeparateChannels);
    if (user)
        user->startsAsTheUser(platform);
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
// What it wrote to standard error and then to standard output goes to
// `output` when given.
void expectStepReached(const QString &home, const PlatformPorts &ports, const QString &steps,
                       QProcessEnvironment env, const QSize &size = QSize(), const ZRTestOtherUser *user = nullptr,
                       QString *output = nullptr)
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
    if (output)
        *output = errors + QString::fromUtf8(client.readAllStandardOutput());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("NOT reached"))) << errors.toStdString();
    expectPictures(shots.path(), steps.split(QLatin1Char(',')), size);
}

// Every file below the folder with a digest of its bytes (other entries
// with their kind), by path.
std::map<QString, QByteArray> folderDigests(const QString &folder)
{
    std::map<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray &digest = digests[QDir(folder).relativeFilePath(path)];
        if (info.isSymLink()) {
            digest = "link " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            digest = "folder";
        } else {
            QFile file(path);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            digest = file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex() : "unreadable";
        }
    }
    return digests;
}

// The paths whose entries differ between two digests of a folder.
QStringList changedPaths(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after)
{
    QStringList changed;
    for (const auto &[path, digest] : before) {
        const auto now = after.find(path);
        if (now == after.end() || now->second != digest)
            changed.append(path);
    }
    for (const auto &[path, digest] : after)
        if (!before.count(path))
            changed.append(path);
    return changed;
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

    // The reference database goes where the client reads it: its data home.
    const QString stockDb = home.filePath(QStringLiteral("stock.db"));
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
    // The walk searches nothing: no reference database.
    ZRTestProcess platform;
    const std::optional<PlatformPorts> ports =
        startPlatform(platform, QString(), platformDir.filePath(QStringLiteral("state.json")));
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
// machine over the same program folder, which that user cannot write: the
// user's platform writes its reference database into the user's data home,
// the user's client has its texts (the walk's first step checks them) and
// reaches the step, and not a file of the program folder changed.
TEST(EndToEnd, AnotherUserAfterARunOfRootsHasTheTexts)
{
    const ZRTestOtherUser user;
    if (!user.available())
        GTEST_SKIP() << kZRNotRoot;
    const QString program = QFileInfo(QStringLiteral(ZR_VELMORA)).absolutePath();
    const std::map<QString, QByteArray> shipped = folderDigests(program);
    ASSERT_FALSE(shipped.empty());
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    ASSERT_TRUE(QFile::setPermissions(homes.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ExeOther));
    // Root's run downloads the platform's packs.
    const QString rootHome = homes.filePath(QStringLiteral("root"));
    const QString otherHome = homes.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(rootHome) && QDir().mkpath(otherHome) && user.give(otherHome));
    for (const bool rootsRun : {true, false}) {
        SCOPED_TRACE(rootsRun ? "root" : "the other user");
        const QString home = rootsRun ? rootHome : otherHome;
        const ZRTestOtherUser *as = rootsRun ? nullptr : &user;
        ZRTestProcess platform;
        const std::optional<PlatformPorts> ports =
            startPlatform(platform, QDir(home).filePath(QStringLiteral("stock.db")),
                          QDir(home).filePath(QStringLiteral("platform-state.json")), {}, as);
        ASSERT_TRUE(ports) << platform.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo(QDir(home).filePath(QStringLiteral("stock.db"))).isFile());
        expectStepReached(home, *ports, QStringLiteral("quote"), clientEnvironment(home), QSize(), as);
        platform.kill();
        platform.waitForFinished();
    }
    EXPECT_EQ(changedPaths(shipped, folderDigests(program)).join(u' ').toStdString(), "");
}

namespace {

// Every folder and file under `home`, itself included (links aside), whose
// mode is not `folders` or `files`, with its mode.
QStringList entriesNotOf(const QString &home, mode_t folders, mode_t files)
{
    QStringList others;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths{home};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : paths) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISLNK(info.st_mode))
            continue;
        if ((info.st_mode & 0777) != (S_ISDIR(info.st_mode) ? folders : files))
            others << QStringLiteral("%1 %2").arg(path).arg(info.st_mode & 0777, 0, 8);
    }
    return others;
}

} // namespace

// A data home copied carelessly (folders 0755, files 0644) after a run:
// the next start closes it to its owner (0700 and 0600), no longer trusts the
// key others could read but replaces it, and drops the session sealed under
// it once, saying why, before it logs in again with its account; the start
// after restores that session without a word.
TEST(EndToEnd, ADataHomeOpenToOthersIsClosedAndItsStoredSessionReplacedOnce)
{
    QTemporaryDir home;
    QTemporaryDir platformDir;
    ASSERT_TRUE(home.isValid() && platformDir.isValid());
    ZRTestProcess platform;
    const std::optional<PlatformPorts> ports = startPlatform(platform, home.filePath(QStringLiteral("stock.db")),
                                                             platformDir.filePath(QStringLiteral("state.json")));
    ASSERT_TRUE(ports) << platform.readAllStandardError().toStdString();
    {
        // The log's lines on the client's standard output as well.
        QSettings settings(home.filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("log/level"), QStringLiteral("info"));
    }
    expectStepReached(home.path(), *ports, QStringLiteral("quote"), clientEnvironment(home.path()));
    const QString keyFile = home.filePath(QStringLiteral("session.key"));
    QFile keyBefore(keyFile);
    if (!keyBefore.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the system key store holds the key";
    const QByteArray oldKey = keyBefore.readAll();
    keyBefore.close();

    const QFile::Permissions openFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions openFolder = openFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            ASSERT_TRUE(QFile::setPermissions(info.filePath(), info.isDir() ? openFolder : openFile));
    }
    ASSERT_TRUE(QFile::setPermissions(home.path(), openFolder));

    QString output;
    expectStepReached(home.path(), *ports, QStringLiteral("quote"), clientEnvironment(home.path()), QSize(), nullptr,
                      &output);
    EXPECT_EQ(entriesNotOf(home.path(), 0700, 0600), QStringList());
    QFile keyAfter(keyFile);
    ASSERT_TRUE(keyAfter.open(QIODevice::ReadOnly));
    EXPECT_NE(keyAfter.readAll(), oldKey);
    EXPECT_EQ(output.count(QLatin1String("[data-home] ") + home.path() + QLatin1String(" was open to other users")), 1)
        << output.toStdString();
    EXPECT_EQ(output.count(QLatin1String("[session] the stored session was dropped: the data home was open")), 1)
        << output.toStdString();
    EXPECT_EQ(output.count(QLatin1String("[Keystone] stored session dropped")), 1) << output.toStdString();

    // Without an account to log in with: only the stored session can bring the quotes.
    QProcessEnvironment restoring = clientEnvironment(home.path());
    restoring.remove(QStringLiteral("ZR_LOGIN_ACCOUNT"));
    restoring.remove(QStringLiteral("ZR_LOGIN_PASSWORD"));
    expectStepReached(home.path(), *ports, QStringLiteral("quote"), restoring, QSize(), nullptr, &output);
    EXPECT_TRUE(output.contains(QLatin1String("[host] stored session restored"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("stored session was dropped"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("[Keystone] stored session dropped"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("[data-home]"))) << output.toStdString();
    platform.kill();
    platform.waitForFinished();
}
