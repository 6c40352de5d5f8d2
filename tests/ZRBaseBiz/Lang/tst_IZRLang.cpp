#include "ZRBaseBiz/Lang/IZRLang.h"

#include "ZRBaseBiz/Lang/ZRLangPackStore.h"
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"

#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "common/ZRTestLogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class IZRLangTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        IZRConfig::init(dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { announced.push_back(int(body->p1())); },
                                 &receiver);
    }
    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    void writePack(const char *lang, const QByteArray &content)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Languages/") + QLatin1String(lang));
        QFile f(dir.filePath(QStringLiteral("Languages/") + QLatin1String(lang) + QStringLiteral("/lang.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    std::string folder() const { return dir.filePath(QStringLiteral("Languages")).toStdString(); }

    QTemporaryDir dir;
    QObject receiver;
    std::vector<int> announced;
};

} // namespace

TEST_F(IZRLangTest, FileFormatEdgeCases)
{
    writePack("zhCn",
              "\xEF\xBB\xBF"                 // byte-order mark
              "10=first\r\n"
              "12 =  word \n"                // blank after the word is stripped with the line
              "# 13=comment\n"
              "=14\n"
              "no equals sign\n"
              "1a=letters\n"
              "4294967296=too big\n"
              "4294967295=largest\n"
              "15=a=b=c\n"
              "16=back\\nslash\n"
              "17=one\n"
              "17=two\n"
              "\xE3\x80\x80" "18=ideographic space around\xE3\x80\x80\n"
              "+19=signed\n"
              "   \n"
              "20=last without newline");
    IZRLang::init(folder());
    EXPECT_EQ(IZRLang::tr(10), "first");
    EXPECT_EQ(IZRLang::tr(12), "  word");
    EXPECT_EQ(IZRLang::tr(13), "");
    EXPECT_EQ(IZRLang::tr(14), "");
    EXPECT_EQ(IZRLang::tr(4294967295u), "largest");
    EXPECT_EQ(IZRLang::tr(0), "");
    EXPECT_EQ(IZRLang::tr(15), "a=b=c");
    EXPECT_EQ(IZRLang::tr(16), "back\\nslash");
    EXPECT_EQ(IZRLang::tr(17), "two");
    EXPECT_EQ(IZRLang::tr(18), "ideographic space around");
    EXPECT_EQ(IZRLang::tr(19), "");
    EXPECT_EQ(IZRLang::tr(20), "last without newline");
}

TEST_F(IZRLangTest, StartupLanguageFromSettings)
{
    writePack("zhCn", "1=简\n");
    writePack("zhTc", "1=繁\n");
    writePack("en", "1=en\n");
    const struct { int64_t saved; bool present; EnZRLanguage expected; bool logsFallback; } cases[] = {
        {0, false, kZRLangZhCn, false},
        {1, true, kZRLangZhTc, false},
        {2, true, kZRLangZhTc, true},
        {-1, true, kZRLangZhTc, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        if (c.present)
            IZRConfig::setInt("lang", "current_language", c.saved);
        announced.clear();
        ZRTestLogCapture log;
        EXPECT_TRUE(IZRLang::init(folder()));
        EXPECT_EQ(IZRLang::currentLanguage(), c.expected);
        EXPECT_EQ(IZRConfig::getInt("lang", "current_language", -9), c.expected);
        EXPECT_EQ(announced, std::vector<int>{c.expected});
        EXPECT_EQ(ZRClientIdentity::instance().identityHeaders()["X-lang"], c.expected == kZRLangZhCn ? "zhCn" : "zhTc");
        EXPECT_EQ(log.contains("[lang] unsupported saved language"), c.logsFallback) << log.dump();
    }
}

TEST_F(IZRLangTest, SwitchingAndFallbackOrder)
{
    writePack("zhCn", "1=简一\n2=简二\n");
    writePack("zhTc", "1=繁一\n");
    writePack("en", "1=one\n");
    IZRLang::init(folder());

    EXPECT_TRUE(IZRLang::switchLanguage(kZRLangZhTc));
    EXPECT_EQ(IZRLang::tr(1), "繁一");
    EXPECT_EQ(IZRLang::tr(2), "简二"); // missing here: simplified Chinese
    EXPECT_EQ(IZRLang::tr(3), "");
    EXPECT_EQ(IZRLang::tr(1, kZRLangZhTc), IZRLang::tr(1));
    EXPECT_EQ(IZRLang::tr(1, kZRLangEn), "one");
    EXPECT_EQ(IZRLang::tr(2, kZRLangEn), "简二");
    EXPECT_EQ(IZRLang::tr(3, kZRLangZhCn), "");

    // English is not selectable but can be switched to.
    EXPECT_TRUE(IZRLang::switchLanguage(kZRLangEn));
    EXPECT_EQ(IZRLang::currentLanguage(), kZRLangEn);
    EXPECT_EQ(IZRLang::tr(1), "one");

    EXPECT_TRUE(IZRLang::switchLanguage(kZRLangZhCn));
    EXPECT_EQ(IZRLang::tr(3), "");

    // Switching to the current language reloads the file and announces again.
    writePack("zhCn", "1=新\n");
    announced.clear();
    EXPECT_TRUE(IZRLang::switchLanguage(kZRLangZhCn));
    EXPECT_EQ(IZRLang::tr(1), "新");
    EXPECT_EQ(announced, std::vector<int>{kZRLangZhCn});
}

TEST_F(IZRLangTest, MissingPackAndUnInit)
{
    writePack("zhCn", "5=简\n");
    IZRLang::init(folder());
    announced.clear();
    EXPECT_FALSE(IZRLang::switchLanguage(kZRLangZhTc)); // no zhTc pack
    EXPECT_EQ(IZRLang::currentLanguage(), kZRLangZhTc);
    EXPECT_EQ(announced, std::vector<int>{kZRLangZhTc});
    EXPECT_EQ(IZRConfig::getInt("lang", "current_language", -9), kZRLangZhTc);
    EXPECT_EQ(IZRLang::tr(5), "简");

    writePack("zhTc", "5=繁\n");
    IZRLang::switchLanguage(kZRLangZhTc);
    IZRLang::unInit();
    EXPECT_EQ(IZRLang::currentLanguage(), kZRLangZhTc);
    EXPECT_EQ(IZRLang::tr(5), "简"); // table gone: simplified Chinese from its file
}

// The packs the updater downloaded into the data home are read over the
// shipped ones; a text a download lacks still reads from the shipped pack.
TEST_F(IZRLangTest, ADownloadedPackIsReadOverTheShippedOne)
{
    writePack("zhCn", "1=shipped one\n2=shipped two\n");
    const QString downloads = QString::fromStdString(ZRLangUpdater::userLangDir());
    ASSERT_TRUE(ZRLangPackStore(downloads).write("zhCn", "v1_1", "1=downloaded one\n"));
    IZRLang::init(folder());
    EXPECT_EQ(IZRLang::tr(1), "downloaded one");
    EXPECT_EQ(IZRLang::tr(2), "shipped two");
    EXPECT_TRUE(QDir(downloads).removeRecursively());
}

// A downloaded pack is read only as its download wrote it: one cut inside a
// text, changed, never recorded or no file at all is kept aside, named in the
// log, and the shipped texts show instead; its version is dropped from the
// record, so that the next check fetches it again.
TEST_F(IZRLangTest, ADownloadedPackThatIsNotWhatItsDownloadWroteIsKeptAside)
{
    writePack("zhCn", "1=均价（已发布）\n2=成交量\n");
    const QString downloads = QString::fromStdString(ZRLangUpdater::userLangDir());
    const QString pack = downloads + QStringLiteral("/zhCn/lang.ini");
    const QByteArray download = "1=均价\n2=成交额\n";
    const struct
    {
        const char *name;
        QByteArray bytes; // null: a folder in the pack's place
        bool recorded;
    } cases[] = {
        {"cut inside a text", download.left(download.indexOf("价")), true},
        {"changed", QByteArray(download).replace("成交额", "成交量"), true},
        {"never recorded", download, false},
        {"a folder", QByteArray(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(downloads).removeRecursively());
        const ZRLangPackStore store(downloads);
        ASSERT_TRUE(store.write("zhCn", "v1_1", download));
        if (!c.recorded)
            ASSERT_TRUE(store.writeVersionInfo({{"zhCn", "v1_1"}}));
        ASSERT_TRUE(QFile::remove(pack));
        if (c.bytes.isNull()) {
            ASSERT_TRUE(QDir().mkpath(pack));
        } else {
            QFile f(pack);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.bytes) == c.bytes.size());
        }
        ZRTestLogCapture log;
        IZRLang::init(folder());
        EXPECT_EQ(IZRLang::tr(1), "均价（已发布）");
        EXPECT_EQ(IZRLang::tr(2), "成交量");
        const QStringList aside = QDir(downloads + QStringLiteral("/zhCn")).entryList({QStringLiteral("lang.ini.damaged-*")});
        EXPECT_EQ(aside.size(), 1) << log.dump();
        EXPECT_TRUE(log.contains("[damaged-file] " + pack.toStdString() + " cannot be used (")) << log.dump();
        EXPECT_EQ(store.readVersionInfo().count("zhCn"), 0u);
        EXPECT_FALSE(QFileInfo::exists(pack));
    }
    EXPECT_TRUE(QDir(downloads).removeRecursively());
}

// A pack that is there but cannot be read, or a shipped one that is missing,
// is said once, however many texts are looked up in it.
TEST_F(IZRLangTest, APackThatCannotBeReadIsLoggedOnce)
{
    // A folder where the file belongs: no one can read it, root included.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Languages/zhCn/lang.ini")));
    const std::string zhCn = folder() + "/zhCn/lang.ini";
    const std::string zhTc = folder() + "/zhTc/lang.ini";
    ZRTestLogCapture log;
    IZRLang::init(folder());
    EXPECT_FALSE(IZRLang::hasTexts());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(IZRLang::tr(5), "");
        EXPECT_EQ(IZRLang::tr(5, kZRLangZhTc), "");
    }
    const auto count = [&log](const std::string &text) {
        int n = 0;
        for (const ZRTestLogCapture::Record &record : log.records())
            n += record.text.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("[lang] language pack cannot be read: " + zhCn + " ("), 1) << log.dump();
    EXPECT_EQ(count("[lang] language pack cannot be read: " + zhTc + " (no such file)"), 1) << log.dump();
    writePack("zhTc", "5=繁\n");
    IZRLang::switchLanguage(kZRLangZhTc);
    EXPECT_TRUE(IZRLang::hasTexts());
}

TEST_F(IZRLangTest, SelectionAndIdDisplay)
{
    EXPECT_EQ(IZRLang::selectableLanguages(), (QList<EnZRLanguage>{kZRLangZhCn, kZRLangZhTc}));
    for (auto [in, out] : {std::pair{0, kZRLangZhCn}, {1, kZRLangZhTc}, {2, kZRLangZhTc}, {-1, kZRLangZhTc}})
        EXPECT_EQ(IZRLang::resolveSelectableLanguage(in), out) << in;
    ZRTestLogCapture log;
    EXPECT_FALSE(IZRLang::setIdDisplayEnabled(true));
    EXPECT_FALSE(IZRLang::idDisplayEnabled());
    EXPECT_TRUE(log.contains("[lang] id display mode is beta-only, request ignored"));
}

TEST_F(IZRLangTest, ReadersOnOtherThreadsDuringSwitches)
{
    writePack("zhCn", "1=简\n2=只有简体\n");
    writePack("zhTc", "1=繁\n");
    IZRLang::init(folder());
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QString one = IZRLang::tr(1);
                if (one != QStringLiteral("简") && one != QStringLiteral("繁"))
                    ++bad;
                if (IZRLang::tr(2) != QStringLiteral("只有简体"))
                    ++bad;
                IZRLang::currentLanguage();
            }
        });
    }
    for (int i = 0; i < 40; ++i)
        IZRLang::switchLanguage(i % 2 ? kZRLangZhCn : kZRLangZhTc);
    stop = true;
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(IZRLangPacks, ShippedPacksResolveEveryUsedId)
{
    // The packs the build copies beside the binaries.
    const std::string folder = ZR_BIN_DIR "/Languages";
    IZRLang::init(folder);
    for (EnZRLanguage lang : {kZRLangZhCn, kZRLangZhTc, kZRLangEn}) {
        EXPECT_TRUE(IZRLang::switchLanguage(lang)) << lang;
        for (unsigned id : {20025u, 20026u, 20027u})
            EXPECT_FALSE(IZRLang::tr(id).isEmpty()) << lang << " " << id;
    }
    EXPECT_NE(IZRLang::tr(20025, kZRLangZhCn), IZRLang::tr(20025, kZRLangEn));
    IZRLang::unInit();
}

// Every text the order rules and the order road refuse or warn with is in
// each pack: a refusal never falls back to the generic "could not be placed".
TEST(IZRLangPacks, ShippedPacksHoldEveryTextOfTheOrderRules)
{
    const unsigned int ids[] = {60209, 60210, 60213, 60222, 60223, 60224, 60225, 60226, 60227, 60228, 60229,
                                60231, 60233, 60235, 60236, 60237, 60238, 60239, 60240, 60241, 60242, 60243,
                                60244, 60247, 60249, 60251, 60254, 60257, 60258, 60296, 60297};
    // Each pack on its own: a missing text would show the simplified Chinese one.
    for (const char *lang : {"zhCn", "zhTc", "en"}) {
        QFile pack(QStringLiteral(ZR_BIN_DIR "/Languages/%1/lang.ini").arg(QLatin1String(lang)));
        ASSERT_TRUE(pack.open(QIODevice::ReadOnly)) << lang;
        QSet<unsigned int> present;
        for (const QByteArray &line : pack.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0 && !line.mid(equals + 1).trimmed().isEmpty())
                present.insert(line.left(equals).toUInt());
        }
        for (unsigned int id : ids)
            EXPECT_TRUE(present.contains(id)) << lang << " " << id;
    }
}

// A start with the stored language publishes it without writing the settings
// file again; a switch to another language is written.
TEST_F(IZRLangTest, StartWithTheStoredLanguageLeavesTheSettingsFileAlone)
{
    writePack("zhCn", "1=简\n");
    writePack("zhTc", "1=繁\n");
    IZRConfig::setInt("lang", "current_language", kZRLangZhTc);
    IZRConfig::sync();
    QFile file(dir.filePath(QStringLiteral("config/settings.ini")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Settings written again would not keep a comment.
    file.write("\n; left alone\n");
    file.close();
    const auto contents = [&file] {
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray bytes = file.readAll();
        file.close();
        return bytes;
    };

    ASSERT_TRUE(IZRLang::init(folder()));
    EXPECT_EQ(IZRLang::currentLanguage(), kZRLangZhTc);
    EXPECT_EQ(announced, std::vector<int>{kZRLangZhTc});
    EXPECT_TRUE(contents().contains("; left alone"));

    EXPECT_TRUE(IZRLang::switchLanguage(kZRLangZhCn));
    const QByteArray written = contents();
    EXPECT_FALSE(written.contains("; left alone"));
    EXPECT_TRUE(written.contains("current_language=0")) << written.toStdString();
}

TEST_F(IZRLangTest, StartWithAStoredValueThatIsNotTheLanguageNumberWritesTheNumber)
{
    writePack("zhCn", "1=简\n");
    IZRConfig::setString("lang", "current_language", "abc");
    IZRConfig::sync();

    ASSERT_TRUE(IZRLang::init(folder()));
    EXPECT_EQ(IZRLang::currentLanguage(), kZRLangZhCn);
    EXPECT_EQ(IZRConfig::getString("lang", "current_language", std::string()), "0");
}
