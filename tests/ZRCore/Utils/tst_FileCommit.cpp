// The checked replacement of a file: the data reaches the disk with one
// sync, the commit's own, however the file is written.
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include <dlfcn.h>

namespace {

std::atomic<int> g_zrFileSyncs{0};

template <const char *Name>
int zrCountedSync(int fd)
{
    using Sync = int (*)(int);
    static const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, Name));
    ++g_zrFileSyncs;
    return real(fd);
}

constexpr char kZRFsync[] = "fsync";
constexpr char kZRFdatasync[] = "fdatasync";

} // namespace

// Every sync of the process is counted on its way to the C library (seen by
// the libraries too: the test builds with hidden symbols).
extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    return zrCountedSync<kZRFsync>(fd);
}

extern "C" __attribute__((visibility("default"))) int fdatasync(int fd)
{
    return zrCountedSync<kZRFdatasync>(fd);
}

TEST(FileCommit, AWriteIsSyncedOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    for (const ZRFileCommit::Access access : {ZRFileCommit::Access::Default, ZRFileCommit::Access::OwnerOnly}) {
        const int before = g_zrFileSyncs;
        ASSERT_EQ(ZRFileCommit::write(path, "{}", access), ZRFileCommit::Outcome::Written);
        EXPECT_EQ(g_zrFileSyncs - before, 1);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{}");
}
