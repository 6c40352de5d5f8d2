// The list of page origins on a real file.
#include "ZRWebView/WebView/ZRPageDataOrigins.h"

#include "common/ZRFileBytes.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestLogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

TEST(ZRPageDataOrigins, AListTheDiskCannotHoldLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page-origins"));
    ZRPageDataOrigins origins(file);
    origins.note(QUrl(QStringLiteral("https://a.example/page")));
    const QByteArray before = zrFileBytes(file);
    // The path is dropped: just the origin is kept, one to a line.
    ASSERT_EQ(before, "https://a.example\n");
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(file.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ZRTestLogCapture log;
    {
        // Room for no more than the old list.
        ZRFileSizeLimit full(rlim_t(before.size()));
        // If the limit did not take hold, the writes below would succeed and prove nothing. It
        // ends with this block.
        ASSERT_TRUE(full.active());
        // Every host is new, so each list to write is longer than the 18 bytes allowed.
        for (int i = 0; i < 200; ++i)
            origins.note(QUrl(QStringLiteral("https://host%1.example/").arg(i)));
    }
    EXPECT_EQ(zrFileBytes(file), before);
    // A fresh object reads the file itself, not the list in memory.
    EXPECT_EQ(ZRPageDataOrigins(file).origins(), QList<QUrl>{QUrl(QStringLiteral("https://a.example"))});
    // Hidden files are listed too, so a half-written temporary file would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page-origins")});
    EXPECT_TRUE(log.contains("[webview] page origins not written: ")) << log.dump();
}
