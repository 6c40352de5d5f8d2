#include "ZRCore/Config/IZRConfig.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRSetAsideCopies.h"
#include "common/ZRTestLogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

QString dataHome()
{
    return qEnvironmentVariable("ZR_DATA_HOME");
}

QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of these bytes at `path`, or a folder there when `bytes` is null.
bool damage(const QString &path, const QByteArray &bytes)
{
    if (bytes.isNull())
        return QDir().mkpath(path + QStringLiteral("/inner"));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A settings file of these bytes, damaged or not.
struct DamagedFile
{
    const char *name;
    QByteArray bytes; // null: a folder in the file's place
};

// One copy of `path` is set aside, holding what the damaged file held, and
// the log names both.
void expectKeptAsideOnce(const QString &path, const DamagedFile &damaged, const ZRTestLogCapture &log)
{
    const QStringList aside = zrSetAsideCopies(path);
    ASSERT_EQ(aside.size(), 1) << log.dump();
    EXPECT_TRUE(log.contains(fmt::format("[damaged-file] {} cannot be used (", path))
                && log.contains(fmt::format("kept as {}, a new one takes its place", aside[0])))
        << log.dump();
    if (damaged.bytes.isNull())
        EXPECT_TRUE(QFileInfo(aside[0]).isDir());
    else
        EXPECT_EQ(fileText(aside[0]), damaged.bytes);
}

// The store opened over a settings file of these bytes (a folder when null).
bool openOver(const QString &path, const QByteArray &bytes)
{
    return damage(path, bytes) && IZRConfig::init(QFileInfo(path).path().toStdString());
}

// A settings file as the store writes it.
QByteArray savedSettingsFile()
{
    QTemporaryDir saved;
    IZRConfig::init(saved.path().toStdString());
    IZRConfig::setString("app", "installation_id", "6f1c2a9e-4b7d-4e21-9a3f-2d5c8e7b1f04");
    IZRConfig::setInt("lang", "current_language", 1);
    IZRConfig::setString("theme", "name", "black");
    IZRConfig::setInt("trade.prefs", "confirm", 0);
    IZRConfig::unInit();
    return fileText(saved.filePath(QStringLiteral("settings.ini")));
}

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRConfig::unInit();
        QFile::remove(settingsPath());
    }
    void TearDown() override { IZRConfig::unInit(); }
    static QString settingsPath() { return dataHome() + QStringLiteral("/config/settings.ini"); }
};

} // namespace

TEST_F(ConfigTest, ClosedStoreGivesDefaultsAndDropsWrites)
{
    EXPECT_EQ(IZRConfig::getInt("settings", "price_flash", 1), 1);
    IZRConfig::setString("g", "k", "v");
    IZRConfig::sync();
    ASSERT_TRUE(IZRConfig::init(""));
    EXPECT_EQ(IZRConfig::getString("g", "k", "none"), "none");
    IZRConfig::setString("g", "k", "v");
    IZRConfig::unInit();
    IZRConfig::setString("g", "k", "w");
    EXPECT_EQ(IZRConfig::getString("g", "k", "default"), "default");
}

TEST_F(ConfigTest, DefaultFileIsInTheDataHomeAndValuesSurviveReopen)
{
    EXPECT_EQ(IZRConfig::settingsFilePath(), settingsPath().toStdString());
    EXPECT_TRUE(QFileInfo(dataHome() + QStringLiteral("/config")).isDir());
    ASSERT_TRUE(IZRConfig::init(""));
    IZRConfig::setInt("trade.prefs", "confirm", 1);
    IZRConfig::setDouble("chart", "ratio", 0.25);
    IZRConfig::setString("log", "level", "warn");
    IZRConfig::setString("lang", "name", "\xE4\xB8\xAD\xE6\x96\x87");
    IZRConfig::unInit();

    const QSettings raw(settingsPath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("trade.prefs/confirm")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("log/level")).toString(), QStringLiteral("warn"));

    ASSERT_TRUE(IZRConfig::init(""));
    EXPECT_EQ(IZRConfig::getInt("trade.prefs", "confirm", 0), 1);
    EXPECT_DOUBLE_EQ(IZRConfig::getDouble("chart", "ratio", 0), 0.25);
    EXPECT_EQ(IZRConfig::getString("log", "level", ""), "warn");
    EXPECT_EQ(IZRConfig::getString("lang", "name", ""), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(ConfigTest, ConversionsOfStoredText)
{
    ASSERT_TRUE(IZRConfig::init(""));
    IZRConfig::setString("t", "abc", "abc");
    IZRConfig::setString("t", "yes", "yes");
    IZRConfig::setString("t", "frac", "1.5");
    IZRConfig::setString("t", "empty", "");
    IZRConfig::setInt("t", "big", 9007199254740993LL);
    IZRConfig::sync();
    IZRConfig::unInit();
    ASSERT_TRUE(IZRConfig::init(""));
    EXPECT_EQ(IZRConfig::getInt("t", "abc", 9), 0);
    EXPECT_EQ(IZRConfig::getInt("t", "yes", 7), 0);
    EXPECT_EQ(IZRConfig::getInt("t", "frac", 7), 0);
    EXPECT_DOUBLE_EQ(IZRConfig::getDouble("t", "frac", 0), 1.5);
    EXPECT_DOUBLE_EQ(IZRConfig::getDouble("t", "abc", 3), 0);
    EXPECT_EQ(IZRConfig::getInt("t", "big", 0), 9007199254740993LL);
    EXPECT_EQ(IZRConfig::getString("t", "absent", "prd"), "prd");
    EXPECT_EQ(IZRConfig::getString("t", "empty", "prd"), "");
}

TEST_F(ConfigTest, SettersStayInMemoryUntilSyncOrDeferredWriteBack)
{
    ASSERT_TRUE(IZRConfig::init(""));
    IZRConfig::setInt("g", "explicit", 5);
    EXPECT_EQ(IZRConfig::getInt("g", "explicit", 0), 5);
    EXPECT_FALSE(fileText(settingsPath()).contains("explicit"));
    IZRConfig::sync();
    EXPECT_TRUE(fileText(settingsPath()).contains("explicit=5"));

    IZRConfig::setInt("g", "deferred", 6);
    EXPECT_FALSE(fileText(settingsPath()).contains("deferred"));
    // The write-back is an event posted to the main thread.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileText(settingsPath()).contains("deferred=6"));
}

// A start writes its settings back as it read them: the file, flushed to
// disk on every write, is left alone unless a value changes.
TEST_F(ConfigTest, AValueTheFileHoldsAlreadyLeavesItUnwritten)
{
    struct Case
    {
        const char *name;
        std::function<void()> set;
        bool rewritten;
    };
    const std::vector<Case> cases{
        {"same number", [] { IZRConfig::setInt("quote", "fallback_ms", 3000); }, false},
        {"same text", [] { IZRConfig::setString("log", "level", "warn"); }, false},
        {"same fraction", [] { IZRConfig::setDouble("chart", "ratio", 0.25); }, false},
        {"another number", [] { IZRConfig::setInt("quote", "fallback_ms", 3001); }, true},
        {"the number as other text", [] { IZRConfig::setInt("quote", "padded", 7); }, true},
        {"a new key", [] { IZRConfig::setInt("quote", "fresh", 1); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IZRConfig::unInit();
        QDir().mkpath(dataHome() + QStringLiteral("/config"));
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Settings written again would not keep the comment.
        file.write("; left alone\n[chart]\nratio=0.25\n[log]\nlevel=warn\n[quote]\nfallback_ms=3000\npadded=07\n");
        file.close();
        ASSERT_TRUE(IZRConfig::init(""));
        c.set();
        // Twice: a value set this run is held as itself until the write-back.
        c.set();
        IZRConfig::sync();
        EXPECT_EQ(!fileText(settingsPath()).contains("; left alone"), c.rewritten) << fileText(settingsPath()).data();
    }
}

TEST_F(ConfigTest, SecondInitKeepsTheFirstFile)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const std::string firstFolder = first.filePath(QStringLiteral("nested/cfg")).toStdString();
    ASSERT_TRUE(IZRConfig::init(firstFolder));
    EXPECT_TRUE(IZRConfig::init(second.path().toStdString()));
    IZRConfig::setInt("g", "k", 1);
    IZRConfig::sync();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(firstFolder) + QStringLiteral("/settings.ini")));
    EXPECT_FALSE(QFile::exists(second.filePath(QStringLiteral("settings.ini"))));
}

TEST_F(ConfigTest, LogLevelIsReadWithTheStoreClosedOrOpen)
{
    EXPECT_EQ(IZRConfig::readLogLevel(), "");
    {
        QSettings raw(settingsPath(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("log/level"), QStringLiteral(" WARN "));
    }
    EXPECT_EQ(IZRConfig::readLogLevel(), " WARN ");
    ASSERT_TRUE(IZRConfig::init(""));
    IZRConfig::setString("log", "level", "debug");
    EXPECT_EQ(IZRConfig::readLogLevel(), "debug");
}

TEST_F(ConfigTest, CallsFromManyThreads)
{
    ASSERT_TRUE(IZRConfig::init(""));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                IZRConfig::setInt("threads", "t" + std::to_string(t), i);
                IZRConfig::getInt("threads", "t" + std::to_string((t + 1) % 4), 0);
                if (i % 100 == 0)
                    IZRConfig::sync();
            }
        });
    }
    // The deferred write-back runs here, on the main thread, meanwhile.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    for (std::thread &t : threads)
        t.join();
    IZRConfig::unInit();
    ASSERT_TRUE(IZRConfig::init(""));
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(IZRConfig::getInt("threads", "t" + std::to_string(t), -1), 499);
}

// Qt reads a cut or garbled file without an error and writes what it made of
// it back at the next save: every file that does not read as it was saved is
// kept aside first, as it was.
TEST_F(ConfigTest, ASettingsFileThatCannotBeReadIsKeptAsideNamedAndTheStoreSavesAgain)
{
    const QByteArray whole = savedSettingsFile();
    const qsizetype idEnd = whole.indexOf("2d5c8e7b1f04\n") + 12;
    const qsizetype themeStart = whole.indexOf("[theme]");
    ASSERT_TRUE(idEnd > 12 && themeStart > idEnd) << whole.toStdString();
    QByteArray garbledName = whole;
    garbledName.replace(themeStart, 7, "\xe9\x9b\x8d\xff\xfe\x01]");
    QByteArray garbledId = whole;
    garbledId[idEnd - 8] = char(0xfd);
    QByteArray garbledLine = whole;
    garbledLine.replace(themeStart, 7, "#%&*!~>");
    const DamagedFile cases[] = {
        {"garbled", QByteArray("\x00\x01\xff\xfe garbage \x80\x81\n[[[ \n=== \n", 25)},
        {"cut section", QByteArrayLiteral("[trade.prefs\nconfirm=1\n")},
        {"folder", QByteArray()},
        {"cut after a section's name", whole.left(themeStart + 8)},
        {"section name garbled", garbledName},
        {"value garbled", garbledId},
        {"line garbled", garbledLine},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        ZRTestLogCapture log;
        ASSERT_TRUE(openOver(path, c.bytes));
        // The defaults, and saves that reach the file again.
        EXPECT_EQ(IZRConfig::getInt("trade.prefs", "confirm", 5), 5);
        IZRConfig::setInt("trade.prefs", "confirm", 7);
        IZRConfig::sync();
        // The copy holds what the file held: nothing was written over it.
        expectKeptAsideOnce(path, c, log);
        IZRConfig::unInit();
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("trade.prefs/confirm")).toInt(), 7);
        EXPECT_EQ(zrSetAsideCopies(path).size(), 1);
        EXPECT_FALSE(log.contains("[config] settings cannot be saved")) << log.dump();
    }
}

// A whole file is whole however its last line ends: one edited by hand may
// lack its last line break, or end its lines with CR LF.
TEST_F(ConfigTest, AWholeSettingsFileEditedByHandIsLeftAlone)
{
    const QByteArray saved = savedSettingsFile();
    ASSERT_TRUE(saved.endsWith("confirm=0\n")) << saved.toStdString();
    const DamagedFile cases[] = {
        {"a comment and CR LF", "; kept by hand\r\n" + saved},
        {"no last line break", saved.chopped(1)},
        {"no last line break after CR LF", QByteArray(saved).replace("\n", "\r\n").chopped(2)},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        ZRTestLogCapture log;
        ASSERT_TRUE(openOver(path, c.bytes));
        EXPECT_EQ(IZRConfig::getString("theme", "name", "white"), "black");
        EXPECT_EQ(IZRConfig::getInt("trade.prefs", "confirm", 5), 0);
        IZRConfig::unInit();
        EXPECT_TRUE(zrSetAsideCopies(path).isEmpty());
        EXPECT_FALSE(log.contains("[damaged-file]")) << log.dump();
    }
}

// Saves on a full disk leave the file as it was, whole, and say so once; the
// changes stay in memory and reach the file once there is room again. The
// file is the owner's alone.
TEST_F(ConfigTest, ASaveOnAFullDiskLeavesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(IZRConfig::init(dir.path().toStdString()));
    IZRConfig::setString("theme", "name", "black");
    IZRConfig::sync();
    const QByteArray before = fileText(path);
    ASSERT_TRUE(before.contains("name=black")) << before.toStdString();
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    ZRTestLogCapture log;
    {
        // Room for the file as it is and the locks beside it, not for the new
        // key's long value, one longer than Qt's write buffer.
        ZRFileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        IZRConfig::setString("watchlist", "columns", std::string(20000, 'c'));
        IZRConfig::sync();
        IZRConfig::setInt("trade.prefs", "confirm", 1);
        IZRConfig::sync();
    }
    EXPECT_EQ(fileText(path), before);
    EXPECT_EQ(IZRConfig::getInt("trade.prefs", "confirm", 5), 1);
    int lines = 0;
    for (const ZRTestLogCapture::Record &record : log.records())
        lines += record.text.find("[config] settings cannot be saved to " + path.toStdString()) != std::string::npos;
    EXPECT_EQ(lines, 1) << log.dump();
    IZRConfig::unInit();
    const QSettings saved(path, QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("watchlist/columns")).toString().size(), 20000);
    EXPECT_EQ(saved.value(QStringLiteral("trade.prefs/confirm")).toInt(), 1);
    EXPECT_EQ(saved.value(QStringLiteral("theme/name")).toString(), QStringLiteral("black"));
}

TEST_F(ConfigTest, AStoreThatCannotBeWrittenSaysSoOnce)
{
    QTemporaryDir dir;
    // A plain file where the folder belongs: not even root can write below it.
    ASSERT_TRUE(damage(dir.filePath(QStringLiteral("taken")), "x"));
    const QString folder = dir.filePath(QStringLiteral("taken/config"));
    ZRTestLogCapture log;
    ASSERT_TRUE(IZRConfig::init(folder.toStdString()));
    for (int i = 0; i < 3; ++i) {
        IZRConfig::setInt("g", "k", i);
        IZRConfig::sync();
    }
    // The deferred write-back finds it too, and says nothing more.
    IZRConfig::setInt("g", "k", 9);
    QCoreApplication::processEvents();
    EXPECT_EQ(IZRConfig::getInt("g", "k", 0), 9);
    IZRConfig::unInit();
    int lines = 0;
    for (const ZRTestLogCapture::Record &record : log.records())
        lines += record.text.find("[config] settings cannot be saved to " + folder.toStdString() + "/settings.ini")
                != std::string::npos;
    EXPECT_EQ(lines, 1) << log.dump();
}

TEST(ConfigJson, AFileThatHoldsNoObjectIsKeptAsideNamedAndReplacedAtTheNextSave)
{
    const DamagedFile cases[] = {
        {"cut", QByteArrayLiteral("{\"a\":")},
        {"array", QByteArrayLiteral("[1,2]")},
        {"empty", QByteArrayLiteral("")},
        {"folder", QByteArray()},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart_settings.json"));
        ASSERT_TRUE(damage(path, c.bytes));
        ZRTestLogCapture log;
        EXPECT_TRUE(IZRConfig::readJsonFile(path.toStdString()).isEmpty());
        expectKeptAsideOnce(path, c, log);
        const QJsonObject object{{QStringLiteral("period"), 10}};
        ASSERT_TRUE(IZRConfig::writeJsonFile(path.toStdString(), object));
        EXPECT_EQ(IZRConfig::readJsonFile(path.toStdString()), object);
    }
    // A file that is not there is no damage.
    QTemporaryDir dir;
    ZRTestLogCapture log;
    EXPECT_TRUE(IZRConfig::readJsonFile(dir.filePath(QStringLiteral("absent.json")).toStdString()).isEmpty());
    EXPECT_TRUE(log.records().empty()) << log.dump();
}

TEST(ConfigJson, AFileThatCannotBeReadToTheEndStaysWhereItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart_settings.json"));
    // Every read of it fails, as on a disk that cannot read a sector.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
    ZRTestLogCapture log;
    EXPECT_TRUE(IZRConfig::readJsonFile(path.toStdString()).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(zrSetAsideCopies(path).isEmpty());
    EXPECT_TRUE(log.contains(fmt::format("[config] settings file cannot be read: {}: ", path))) << log.dump();
    EXPECT_FALSE(log.contains("[damaged-file]")) << log.dump();
}

TEST(ConfigJson, WriteThenReadBack)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("missing/folder/chart_settings.json")).toStdString();
    QJsonObject object{{QStringLiteral("period"), 5}, {QStringLiteral("lines"), QJsonArray{1, 2}},
                       {QStringLiteral("name"), QStringLiteral("k")}};
    ASSERT_TRUE(IZRConfig::writeJsonFile(path, object));
    EXPECT_EQ(IZRConfig::readJsonFile(path), object);

    object.insert(QStringLiteral("period"), 10);
    ASSERT_TRUE(IZRConfig::writeJsonFile(path, object));
    EXPECT_EQ(IZRConfig::readJsonFile(path), object);
    // Written whole through a temporary file: nothing is left beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("missing/folder"))).entryList(QDir::Files),
              QStringList{QStringLiteral("chart_settings.json")});
    EXPECT_TRUE(fileText(QString::fromStdString(path)).contains("\n    \"period\": 10"));
}

TEST(ConfigJson, UnreadableOrNonObjectGivesEmptyObject)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &content) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName().toStdString();
    };
    for (const std::string &path : {write("array.json", "[1,2]"), write("broken.json", "{\"a\":"),
                                    write("empty.json", ""), dir.filePath(QStringLiteral("absent.json")).toStdString()})
        EXPECT_TRUE(IZRConfig::readJsonFile(path).isEmpty()) << path;
}

TEST(ConfigJson, UnwritablePathIsFalseAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // A folder in the way of the file.
    const QString blocked = dir.filePath(QStringLiteral("taken.json"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(IZRConfig::writeJsonFile(blocked.toStdString(), QJsonObject{{QStringLiteral("a"), 1}}));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}
