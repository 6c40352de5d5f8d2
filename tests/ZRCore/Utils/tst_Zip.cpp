/*
 * Builds archives from files in a temporary folder and reads them back with libzip, comparing
 * entry names, contents and compression method. The returned Result is checked next to the archive
 * itself, because skipped inputs and failures are reported there. The helper file() puts an input
 * on disk, while path() only names a place, which may not exist.
 */
#include "ZRCore/Utils/ZRZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <map>

namespace {

class ZipTest : public ::testing::Test
{
protected:
    std::string file(const QString &relative, const QByteArray &content)
    {
        const QString path = dir.filePath(relative);
        // QFile::open() does not create missing parent folders, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path.toStdString();
    }
    std::string path(const char *relative) const { return dir.filePath(QString::fromLatin1(relative)).toStdString(); }

    // Entry name -> (content, stored uncompressed), read back with libzip.
    std::map<std::string, std::pair<std::string, bool>> readArchive(const std::string &archive)
    {
        std::map<std::string, std::pair<std::string, bool>> entries;
        int error = 0;
        zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        EXPECT_NE(z, nullptr) << error;
        // The EXPECT above records the failure but does not leave the function, and the loop needs
        // a valid handle.
        if (!z)
            return entries;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(z, zip_uint64_t(i), 0, &st);
            std::string content(st.size, '\0');
            zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
            EXPECT_EQ(zip_fread(f, content.data(), st.size), zip_int64_t(st.size));
            zip_fclose(f);
            // The map copies the name, which belongs to the archive and would not outlast
            // zip_close().
            entries[st.name] = {content, st.comp_method == ZIP_CM_STORE};
        }
        zip_close(z);
        return entries;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipTest, StoresFilesUnderBaseNamesAndSkipsDuplicatesAndMissing)
{
    // Of the two report.txt the first one wins. The second, the missing file and folder a in both
    // spellings are skipped, which leaves 2 added with 5 + 5000 = 5005 bytes and 4 skipped, listed
    // in input order.
    const std::vector<std::string> inputs = {
        file("a/report.txt", "first"), file("b/report.txt", "second"), path("missing.txt"),
        file("c/data.bin", QByteArray(5000, 'z')), path("a/"), path("a"),
    };
    const std::string out = path("out.zip");
    const ZRZip::Result r = ZRZip::createArchive(inputs, out);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.errorMessage, "");
    EXPECT_EQ(r.addedCount, 2);
    EXPECT_EQ(r.skippedCount, 4);
    EXPECT_EQ(r.totalBytes, 5005);
    EXPECT_EQ(r.skippedFiles, (std::vector<std::string>{inputs[1], inputs[2], inputs[4], inputs[5]}));

    const auto entries = readArchive(out);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("report.txt"), std::make_pair(std::string("first"), true));
    EXPECT_EQ(entries.at("data.bin"), std::make_pair(std::string(5000, 'z'), true));
}

TEST_F(ZipTest, FailuresAreReportedInTheResult)
{
    const std::string existing = file("x.txt", "x");
    struct Case
    {
        std::vector<std::string> inputs;
        std::string output;
        std::string message;
    };
    // The first row's input exists, so its empty output path is the only reason to fail.
    const Case cases[] = {
        {{existing}, "", "output path is empty"},
        {{}, path("none.zip"), "no input file"},
        {{path("missing1"), path("missing2")}, path("unreadable.zip"), "no readable input file"},
    };
    for (const Case &c : cases) {
        const ZRZip::Result r = ZRZip::createArchive(c.inputs, c.output);
        EXPECT_FALSE(r.success) << c.message;
        EXPECT_EQ(r.errorMessage, c.message);
        EXPECT_EQ(r.addedCount, 0);
        if (!c.output.empty())
            EXPECT_FALSE(QFile::exists(QString::fromStdString(c.output))) << c.output;
    }
    // Here the input is good and the output's parent folder is missing. Only the presence of a
    // message is checked, not its wording.
    const ZRZip::Result r = ZRZip::createArchive({existing}, path("no/such/folder/out.zip"));
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(r.errorMessage.empty());
}

TEST_F(ZipTest, ExistingArchiveIsReplaced)
{
    const std::string out = path("out.zip");
    ASSERT_TRUE(ZRZip::createArchive({file("old.txt", "old")}, out).success);
    ASSERT_TRUE(ZRZip::createArchive({file("new.txt", "new")}, out).success);
    const auto entries = readArchive(out);
    // One entry means the second call did not add to the archive it found at that path: old.txt is
    // gone.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("new.txt"), 1u);
}
