#include "ZRCore/Utils/ZRDataHomeAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes `relative` under `root`: a folder when it ends with "/", a FIFO when
// it ends with "|", else a file; then gives it `mode`.
void makeHomeEntry(const QString &root, const QString &relative, mode_t mode)
{
    QString path = root + u'/' + relative;
    if (relative.endsWith(u'/')) {
        path.chop(1);
        ASSERT_TRUE(QDir().mkpath(path));
    } else if (relative.endsWith(u'|')) {
        path.chop(1);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

mode_t entryMode(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

// A home unpacked carelessly is closed folder by folder and file by file; the
// owner keeps every bit of his own. Links lead nowhere: what they point at
// outside keeps its mode, and a linked folder is not entered. The session key
// is left for its owner to judge.
TEST(DataHomeAccess, ClosesTheTreeToItsOwnerWithoutFollowingLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const struct
    {
        const char *entry;
        mode_t before;
        mode_t after;
    } entries[] = {
        {"home/", 0755, 0700},
        {"home/config/", 0755, 0700},
        {"home/config/settings.ini", 0644, 0600},
        {"home/log/", 0750, 0700},
        {"home/log/ZR.logcompr", 0640, 0600},
        {"home/zr_data.db", 0666, 0600},
        {"home/upgrade/", 0711, 0700},
        {"home/upgrade/installer", 0755, 0700},
        {"home/deep/a/b/", 0755, 0700},
        {"home/deep/a/b/file", 0604, 0600},
        {"home/queue|", 0644, 0600},
        {"home/private", 0600, 0600},
        {"home/session.key", 0644, 0644},
        {"outside/", 0755, 0755},
        {"outside/secret", 0644, 0644},
    };
    for (const auto &e : entries)
        makeHomeEntry(dir.path(), QString::fromLatin1(e.entry), e.before);
    for (const char *folder : {"home/deep/", "home/deep/a/"})
        ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QString::fromLatin1(folder))).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret"), home + QStringLiteral("/link")));
    ASSERT_TRUE(QFile::link(outside, home + QStringLiteral("/linked")));

    const ZRDataHomeAccess::Report report = ZRDataHomeAccess::close(home.toStdString());
    for (const auto &e : entries) {
        QString path = dir.filePath(QString::fromLatin1(e.entry));
        if (path.endsWith(u'/') || path.endsWith(u'|'))
            path.chop(1);
        EXPECT_EQ(entryMode(path), e.after) << e.entry;
    }
    EXPECT_EQ(report.folders, 7);
    EXPECT_EQ(report.files, 6);
    EXPECT_EQ(report.unchanged, 0);
    EXPECT_EQ(ZRDataHomeAccess::describe(home.toStdString(), report),
              "[data-home] " + home.toStdString()
                  + " was open to other users of this machine: 7 folders and 6 files closed to its owner");

    // Closed once: nothing more to say at the next start.
    const ZRDataHomeAccess::Report again = ZRDataHomeAccess::close(home.toStdString());
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(ZRDataHomeAccess::describe(home.toStdString(), again), "");
}

// A home that is a link, or not this user's, is not walked at all.
TEST(DataHomeAccess, AHomeThatIsALinkOrAnotherUsersIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    makeHomeEntry(dir.path(), QStringLiteral("real/"), 0755);
    makeHomeEntry(dir.path(), QStringLiteral("real/file"), 0644);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("home"))));
    EXPECT_TRUE(ZRDataHomeAccess::close(dir.filePath(QStringLiteral("home")).toStdString()).empty());
    EXPECT_EQ(entryMode(dir.filePath(QStringLiteral("real/file"))), 0644u);
    EXPECT_TRUE(ZRDataHomeAccess::close(std::string()).empty());
    if (::geteuid() != 0)
        return;
    const QByteArray real = QFile::encodeName(dir.filePath(QStringLiteral("real")));
    ASSERT_EQ(::chown(real.constData(), 65534, 65534), 0);
    EXPECT_TRUE(ZRDataHomeAccess::close(real.toStdString()).empty());
    EXPECT_EQ(entryMode(dir.filePath(QStringLiteral("real/file"))), 0644u);
    ASSERT_EQ(::chown(real.constData(), 0, 0), 0);
}
