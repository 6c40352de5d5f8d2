// The pure rules of the upgrade service: reply reading, the decision table,
// prompt texts, log redaction, package identity, installer files and commands,
// and the prompt count file.
#include "ZRBizData/Upgrade/ZRUpgradeInstaller.h"
#include "ZRBizData/Upgrade/ZRUpgradeLogText.h"
#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"
#include "ZRBizData/Upgrade/ZRUpgradePolicy.h"
#include "ZRBizData/Upgrade/ZRUpgradePromptQuota.h"
#include "ZRCore/Config/IZRConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ZRUpgradePolicy;

namespace {

// The id stays 1, so the table varies just the type, the URL and the daily prompt limit. The
// default URL is not empty, because an empty one makes the offer dirty.
ZRAppUpgradeInfo offer(int type, const char *url = "https://pkg.example.test/a.exe", int popups = 0)
{
    ZRAppUpgradeInfo info;
    info.id = 1;
    info.updateType = type;
    info.packageURL = url;
    info.popupNumber = popups;
    return info;
}

} // namespace

TEST(UpgradePolicy, DecisionTable)
{
    // The first four members are the inputs of upgradeDecision, the rest the expected result.
    struct Case
    {
        bool need;
        ZRAppUpgradeInfo info;
        bool autoUpdate;
        int shown;
        EnZRUpgradeDecision decision;
        bool prompt, download, forced, limited;
    };
    // An offer is dirty with type 0 or 4, or with an empty URL. A forced offer prompts even with 9
    // prompts shown against a limit of 0. For type 3 the limit is reached when shown >=
    // popupNumber: 1 of 2 still prompts, 2 of 2 does not, and a popupNumber of 0 means no prompt
    // rather than no limit. Reaching the limit stops the prompt alone; the download flag still
    // follows autoUpdate.
    const Case cases[] = {
        {false, offer(2), true, 0, kZRUpgradeNoUpdate, false, false, false, false},
        {true, offer(0), true, 0, kZRUpgradeDirtyInfo, false, false, false, false},
        {true, offer(4), true, 0, kZRUpgradeDirtyInfo, false, false, false, false},
        {true, offer(1, ""), true, 0, kZRUpgradeDirtyInfo, false, false, false, false},
        {true, offer(1), false, 9, kZRUpgradeForced, true, false, true, false},
        {true, offer(2), true, 0, kZRUpgradeDownload, false, true, false, false},
        {true, offer(2), false, 0, kZRUpgradeAnnounce, false, false, false, false},
        {true, offer(3, "u", 2), true, 1, kZRUpgradeDownload, true, true, false, false},
        {true, offer(3, "u", 2), true, 2, kZRUpgradeDownload, false, true, false, true},
        {true, offer(3, "u", 0), false, 0, kZRUpgradeAnnounce, false, false, false, true},
        {true, offer(3, "u", 2), false, 0, kZRUpgradeAnnounce, true, false, false, false},
    };
    int row = 0;
    for (const Case &c : cases) {
        // Names the zero-based row in a failure message, since the expectations in the loop are
        // the same for each row.
        SCOPED_TRACE(row++);
        const ZRUpgradeDecision d = upgradeDecision(c.need, c.info, c.autoUpdate, c.shown);
        EXPECT_EQ(d.decision, c.decision);
        EXPECT_EQ(d.prompt, c.prompt);
        EXPECT_EQ(d.download, c.download);
        EXPECT_EQ(d.forced, c.forced);
        EXPECT_EQ(d.popupLimited, c.limited);
    }
    EXPECT_STREQ(decisionWord(kZRUpgradeNoUpdate), "no-update");
    EXPECT_STREQ(decisionWord(kZRUpgradeDirtyInfo), "dirty-info");
}

TEST(UpgradePolicy, ReadsReplies)
{
    // The id 1234.9 is cut to 1234, not rounded. The detail has no "tc" member and reads as empty;
    // the fallback to another language belongs to localizedUpgradeText, not to the reading.
    CheckReply r = readCheckReply(R"({"result":{"needUpgrade":1,"upgradeInfo":{"id":1234.9,"packageURL":"https://x/p.exe",
        "sha256":"AB","updateType":3,"popupNumber":2,"popupTitle":{"cn":"标题","tc":"標題","en":"Title"},
        "popupDetail":{"cn":"详情","en":""}}}})");
    ASSERT_EQ(r.kind, CheckReply::Answer);
    EXPECT_TRUE(r.needUpgrade);
    EXPECT_EQ(r.info.id, 1234);
    EXPECT_EQ(r.info.packageURL, "https://x/p.exe");
    EXPECT_EQ(r.info.sha256, "AB");
    EXPECT_EQ(r.info.updateType, 3);
    EXPECT_EQ(r.info.popupNumber, 2);
    EXPECT_EQ(r.info.popupTitleTc, "標題");
    EXPECT_EQ(r.info.popupDetailTc, "");

    // A JSON true is not the integer 1; members of another type read as empty.
    r = readCheckReply(R"({"result":{"needUpgrade":true,"upgradeInfo":{"id":"5","updateType":"2","packageURL":7}}})");
    // Wrong member types do not spoil the reply: it is still an Answer, with zero or empty fields.
    // An updateType of 0 then counts as dirty in the decision table.
    EXPECT_EQ(r.kind, CheckReply::Answer);
    EXPECT_FALSE(r.needUpgrade);
    EXPECT_EQ(r.info.id, 0);
    EXPECT_EQ(r.info.updateType, 0);
    EXPECT_EQ(r.info.packageURL, "");

    // An "error" member outweighs a "result" beside it, so needUpgrade 1 has no effect here.
    r = readCheckReply(R"({"error":{"code":40001,"message":"bad sign"},"result":{"needUpgrade":1}})");
    EXPECT_EQ(r.kind, CheckReply::Rejected);
    EXPECT_EQ(r.errorCode, 40001);
    EXPECT_EQ(r.errorMessage, "bad sign");
    // The presence of the "error" key decides, not its value: null is a rejection too.
    EXPECT_EQ(readCheckReply(R"({"error":null})").kind, CheckReply::Rejected);
    EXPECT_EQ(readCheckReply("[1]").kind, CheckReply::NotObject);
    EXPECT_EQ(readCheckReply("").kind, CheckReply::NotObject);
    // An empty object is a valid answer that offers nothing, unlike an empty body or an array.
    r = readCheckReply("{}");
    EXPECT_EQ(r.kind, CheckReply::Answer);
    EXPECT_FALSE(r.needUpgrade);
}

TEST(UpgradePolicy, LocalizedTexts)
{
    ZRAppUpgradeInfo info;
    info.popupTitleCn = "简";
    info.popupTitleTc = "";
    info.popupTitleEn = "En";
    info.popupDetailCn = "";
    info.popupDetailTc = "繁";
    // Tags are case-sensitive, so "EN" gets the Cn text, as does "zhTc" when its own title is
    // empty. The fallback goes to Cn alone: the "en" detail stays empty although the Tc detail has
    // text.
    const struct
    {
        const char *tag;
        bool title;
        const char *text;
    } cases[] = {
        {"en", true, "En"}, {"EN", true, "简"}, {"zhTc", true, "简"}, {"zhCn", true, "简"},
        {"zhTc", false, "繁"}, {"en", false, ""}, {"", false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(localizedUpgradeText(c.tag, info, c.title), c.text) << c.tag << c.title;
}

TEST(UpgradePolicy, LogRedaction)
{
    using namespace ZRUpgradeLogText;
    // The last four digits are shown only when more digits stand before them: 1234 would otherwise
    // be printed whole.
    EXPECT_EQ(maskUin(0), "(anonymous)");
    EXPECT_EQ(maskUin(1234), "****");
    EXPECT_EQ(maskUin(100000001), "****0001");
    // The cut is at the first "?" or "#", and both leave the same marker.
    EXPECT_EQ(redactUrl("https://h/p.exe?token=1#f"), "https://h/p.exe?<redacted>");
    EXPECT_EQ(redactUrl("https://h/p.exe#frag"), "https://h/p.exe?<redacted>");
    EXPECT_EQ(redactUrl("https://h/p.exe"), "https://h/p.exe");
    EXPECT_EQ(shortIdentity(""), "(empty)");
    EXPECT_EQ(shortIdentity("12345678"), "12345678");
    // Eight characters are the limit: the ninth is replaced by dots.
    EXPECT_EQ(shortIdentity("123456789"), "12345678...");
    // Only the exact word "mas" turns self-update off, so "MAS" still counts as a self-updating
    // build.
    EXPECT_TRUE(isSelfUpdateBuild("official"));
    EXPECT_TRUE(isSelfUpdateBuild("MAS"));
    EXPECT_FALSE(isSelfUpdateBuild("mas"));
}

TEST(UpgradePolicy, PackageIdentityAndInstallerFiles)
{
    using namespace ZRUpgradePackageStore;
    // The ossid value, percent-decoded, identifies the package. Without one it is the URL up to
    // the query, so a changing "t" does not make a new package.
    EXPECT_EQ(packageIdentity("https://h/p.exe?ossid=a%20b&t=1"), "a b");
    EXPECT_EQ(packageIdentity("https://h/p.exe?t=1"), "https://h/p.exe");
    EXPECT_EQ(packageIdentity("https://h/p.exe?t=1"), packageIdentity("https://h/p.exe?t=2"));
    EXPECT_NE(packageIdentity("https://h/p.exe?ossid=1"), packageIdentity("https://h/p.exe?ossid=2"));
    EXPECT_TRUE(digestsMatch("ABcd", "abCD"));
    // Two empty digests do not match, or an offer without a digest would pass verification.
    EXPECT_FALSE(digestsMatch("", ""));

    // The suffix is compared without case. A leading dot rules a name out even with a good suffix,
    // and "exe" alone has no suffix.
    const struct
    {
        const char *name;
        bool installer;
    } files[] = {
        {"a.exe", true}, {"a.MSI", true}, {"a.dmg", true}, {"a.pkg", true}, {"a.deb", true},
        {"a.zip", false}, {".a.exe", false}, {"package.json", false}, {"exe", false}, {".download.part", false},
    };
    for (const auto &f : files)
        EXPECT_EQ(isInstallerFile(QFileInfo(QString("/x/") + f.name)), f.installer) << f.name;
}

TEST(UpgradePolicy, InstallerCommands)
{
    using ZRUpgradeInstaller::installerCommand;
    // The space in the path shows that it travels as one list element, without quotes; the
    // upper-case suffix must still select msiexec.
    const QString spaced = "/data/update/sit/1/Velmora Setup.MSI";
    ZRUpgradeInstaller::Command c = installerCommand(spaced);
    EXPECT_EQ(c.program, "msiexec");
    EXPECT_EQ(c.arguments, (QStringList{"/i", spaced}));
    c = installerCommand("/d/a b.exe");
    EXPECT_EQ(c.program, "/d/a b.exe");
    EXPECT_TRUE(c.arguments.isEmpty());
    c = installerCommand("/d/v 2.deb");
    EXPECT_EQ(c.program, "pkexec");
    EXPECT_EQ(c.arguments, (QStringList{"apt-get", "install", "--yes", "/d/v 2.deb"}));
    // An empty path and a missing file are refused with false, before any installer could show a
    // password prompt.
    EXPECT_FALSE(ZRUpgradeInstaller::startInstallerProcess(""));
    EXPECT_FALSE(ZRUpgradeInstaller::startInstallerProcess("/no/such/file.deb"));
}

TEST(UpgradePolicy, PromptCountFile)
{
    using namespace ZRUpgradePromptQuota;
    QTemporaryDir dir;
    // The test does not create this subfolder: a missing file must read as 0, and the first bump
    // has to make the path.
    const QString root = dir.path() + "/update/sit";
    const QDate day(2024, 1, 31);
    EXPECT_EQ(popupCountKey(1234, day), "1234_20240131");
    EXPECT_EQ(popupCountKey(-5, day), "-5_20240131");
    EXPECT_EQ(popupShownToday(root, 1234, day), 0);
    EXPECT_EQ(bumpPopupShownToday(root, 1234, day), 1);
    EXPECT_EQ(bumpPopupShownToday(root, 1234, day), 2);
    // Counts are kept per id: 77 starts at 1 and leaves the 2 of id 1234 alone.
    EXPECT_EQ(bumpPopupShownToday(root, 77, day), 1);
    EXPECT_EQ(popupShownToday(root, 1234, day), 2);
    // A bump on a new day drops the entries of other days, so the file ends with the key
    // 77_20240201 only.
    EXPECT_EQ(bumpPopupShownToday(root, 77, day.addDays(1)), 1);
    QFile f(popupCountFile(root));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\n    \"77_20240201\": 1")); // indented
    EXPECT_EQ(QJsonDocument::fromJson(bytes).object().keys(), QStringList{"77_20240201"});
    // Unreadable text counts as 0, and so does 2.5: a count that is not whole is ignored, not cut
    // to 2.
    EXPECT_EQ(countIn("not json", "77_20240201"), 0);
    EXPECT_EQ(countIn(R"({"k":2.5})", "k"), 0);
}
