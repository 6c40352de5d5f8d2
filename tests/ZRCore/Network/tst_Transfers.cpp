/*
 * Runs file downloads and multipart uploads of the network engine against the fixture's test
 * server and checks both the reported result and what is left on disk. A test first prepares a
 * reply, then starts the transfer, then waits until the completion callback has filled a result
 * object. Requests the engine refuses are different: their callback is expected before the request
 * call returns, so those tests check without waiting. Download tests also look at the temporary
 * file in the target folder, which must be gone once a transfer has ended, whether it succeeded or
 * failed.
 */
#include "HttpTestFixture.h"

#include "common/ZRTestLogCapture.h"
#include "platform/ZRTestMultipart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// Collects what the callbacks of one download deliver. They hold a reference to it, so it has to
// live until the download has ended. The completion callback sets done last, after response and
// path, so a test that sees done can read both.
struct DownloadResult
{
    bool done = false;
    ZRHttpResponse response;
    std::string path;
    std::vector<std::pair<int64_t, int64_t>> progress;
};

// Repeats the letters a to z, so a test can build the expected content again instead of keeping
// it. For example, payload(28) is the alphabet followed by "ab". The buffer starts uninitialised
// and the loop fills every byte.
QByteArray payload(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

// A file that cannot be opened gives an empty array, just like an empty file. Comparing with
// non-empty content therefore also fails when the file is missing.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class DownloadTest : public HttpTest
{
protected:
    // Starts the download and returns without waiting for it. An empty targetDir is replaced by
    // the fixture's temporary folder, so this helper cannot be used to test a request without a
    // folder.
    void download(const QByteArray &path, const std::string &fileName, DownloadResult &result,
                  const std::string &targetDir = {})
    {
        ZRHttpDownloadRequest request;
        request.url = server.url(path).toStdString();
        request.targetDir = targetDir.empty() ? dir.path().toStdString() : targetDir;
        request.fileName = fileName;
        ZRNetwork::requestDownload(
            request, [&result](int64_t received, int64_t total) { result.progress.emplace_back(received, total); },
            [&result](const ZRHttpResponse &r, const std::string &p) {
                result.response = r;
                result.path = p;
                result.done = true;
            });
    }
    // Has to match the temporary name the engine uses. With a different name, the checks that no
    // part file is left would pass without testing anything.
    QString tempPath() const { return dir.filePath(".download.part"); }

    // Each test gets its own fixture object and so its own empty folder, which is deleted with its
    // content at the end of the test.
    QTemporaryDir dir;
};

TEST_F(DownloadTest, FileNameComesFromContentDispositionDecodedAndSanitised)
{
    // One reply and the file name it must lead to. The name suggested by the caller counts only
    // when there is no Content-Disposition header: a header name of "..." ends as download.bin
    // although "fallback.txt" was suggested.
    struct Case
    {
        const char *disposition; // null: no header
        const char *contentType;
        std::string suggested;
        QString expected;
    };
    // Two examples traced: "a/b\c:d.exe" keeps only what follows the last slash or backslash,
    // "c:d.exe", and the colon becomes an underscore, giving "c_d.exe". "..%2F..%2Fevil" is
    // decoded first, so its slashes count as well and "evil" is left; it has no extension and
    // text/plain adds ".bin". A name that already has an extension keeps it whatever the content
    // type is.
    const Case cases[] = {
        {"attachment; filename*=UTF-8''%E6%8A%A5%E5%91%8A.pdf", "application/pdf", "", QStringLiteral("报告.pdf")},
        {"attachment; filename*=utf-8''plan%20B.txt; size=3", "text/plain", "", QStringLiteral("plan B.txt")},
        {"attachment; filename=\"quoted name.zip\"", "application/zip", "", QStringLiteral("quoted name.zip")},
        {"attachment; filename=a/b\\c:d.exe", "application/octet-stream", "", QStringLiteral("c_d.exe")},
        {"attachment; filename=\"..%2F..%2Fevil\"", "text/plain", "", QStringLiteral("evil.bin")},
        {"attachment; filename=\"we<ird>|na?me*\"", "text/plain", "", QStringLiteral("we_ird__na_me_.bin")},
        {nullptr, "application/octet-stream", "app_1.exe", QStringLiteral("app_1.exe")},
        {nullptr, "application/x-msi", "", QStringLiteral("download.bin")},
        {nullptr, "application/zip; charset=binary", "setup", QStringLiteral("setup.zip")},
        {nullptr, "application/x-msdownload", "setup", QStringLiteral("setup.exe")},
        {nullptr, "text/plain", "setup", QStringLiteral("setup.bin")},
        {"attachment; filename=\"report. . \"", "text/plain", "", QStringLiteral("report.bin")},
        {"attachment; filename=\"report.pdf. . \"", "text/plain", "", QStringLiteral("report.pdf")},
        {"attachment; filename=\"...\"", "text/plain", "fallback.txt", QStringLiteral("download.bin")},
        // The temporary name itself would delete the download during the final move.
        {"attachment; filename=\".download.part\"", "text/plain", "", QStringLiteral("download.bin")},
        {nullptr, "text/plain", ".download.part", QStringLiteral("download.bin")},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QByteArray path = "/file" + QByteArray::number(n++);
        const QByteArray body = "content of " + path;
        // Captures by value, because body ends with this round of the loop while the handler
        // belongs to the server.
        server.route("GET", path, [c, body](const ZRTestHttpRequest &) {
            ZRTestHttpReply reply = ZRTestHttpReply::text(200, body, c.contentType);
            if (c.disposition)
                reply.withHeader("Content-Disposition", c.disposition);
            return reply;
        });
        DownloadResult result;
        download(path, c.suggested, result);
        ASSERT_TRUE(waitFor([&] { return result.done; })) << path.constData();
        EXPECT_TRUE(result.response.ok) << path.constData() << " " << result.response.error;
        const QString expectedPath = dir.filePath(c.expected);
        EXPECT_EQ(QString::fromStdString(result.path), expectedPath) << path.constData();
        EXPECT_EQ(readFile(expectedPath), body) << path.constData();
        EXPECT_FALSE(QFileInfo::exists(tempPath())) << path.constData();
        // Several cases expect download.bin, so the file is removed to let each case start without
        // it.
        QFile::remove(expectedPath);
    }
}

TEST_F(DownloadTest, NotFoundLeavesNoFile)
{
    server.route("GET", "/missing", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(404, "not here").withHeader("Content-Disposition", "attachment; filename=x.txt");
    });
    DownloadResult result;
    download("/missing", "x.txt", result);
    ASSERT_TRUE(waitFor([&] { return result.done; }));
    EXPECT_FALSE(result.response.ok);
    EXPECT_EQ(result.response.status, 404);
    EXPECT_TRUE(result.response.error.ends_with(" (http 404)")) << result.response.error;
    EXPECT_EQ(result.path, "");
    EXPECT_TRUE(result.progress.empty());
    // The Hidden flag is needed because the temporary name starts with a dot and would otherwise
    // not be listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DownloadTest, SecondDownloadWhileOneRunsIsRefused)
{
    // Four pieces of 1024 bytes with a delay of 50 ms keep the first download running while the
    // second one is requested.
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, payload(4096), "application/octet-stream");
    slow.pieceSize = 1024;
    slow.pieceDelayMs = 50;
    server.enqueue(slow, "/big");
    DownloadResult first;
    DownloadResult second;
    download("/big", "big.dat", first);
    download("/other", "other.dat", second);
    // Refused at once, before the first one moves.
    EXPECT_TRUE(second.done);
    EXPECT_EQ(second.response.error, "download busy");
    EXPECT_EQ(second.path, "");
    ASSERT_TRUE(waitFor([&] { return first.done; }));
    EXPECT_TRUE(first.response.ok);
    EXPECT_EQ(readFile(dir.filePath("big.dat")), payload(4096));
    // The refused download never reached the server.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(DownloadTest, DataIsStreamedToTheTemporaryFileAsItArrives)
{
    // A chunked body of unknown size, in slow pieces.
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, payload(3 * 20000), "application/octet-stream");
    slow.chunked = true;
    slow.pieceSize = 20000;
    slow.pieceDelayMs = 100;
    server.enqueue(slow);
    DownloadResult result;
    // Stays -1 if no progress is ever reported, which the check for more than 0 bytes then
    // catches.
    qint64 onDiskAtFirstProgress = -1;
    ZRHttpDownloadRequest request;
    request.url = server.url("/stream").toStdString();
    request.targetDir = dir.path().toStdString();
    request.fileName = "stream.dat";
    ZRNetwork::requestDownload(
        request,
        [&](int64_t received, int64_t total) {
            // Must run before the emplace_back below, since an empty list is what marks the first
            // report.
            if (result.progress.empty())
                onDiskAtFirstProgress = QFileInfo(tempPath()).size();
            result.progress.emplace_back(received, total);
        },
        [&](const ZRHttpResponse &r, const std::string &p) {
            result.response = r;
            result.path = p;
            result.done = true;
        });
    ASSERT_TRUE(waitFor([&] { return result.done; }));
    ASSERT_TRUE(result.response.ok) << result.response.error;
    ASSERT_GE(result.progress.size(), 2u);
    // A chunked reply announces no length, so the total is reported as -1.
    EXPECT_EQ(result.progress.front().second, -1);
    EXPECT_LT(result.progress.front().first, 3 * 20000);
    // A size above 0 but below 60000 at the first report shows that data goes to disk during the
    // transfer and is not held back until the end.
    EXPECT_GT(onDiskAtFirstProgress, 0);
    EXPECT_LT(onDiskAtFirstProgress, 3 * 20000);
    EXPECT_EQ(result.progress.back().first, 3 * 20000);
    EXPECT_EQ(readFile(QString::fromStdString(result.path)), payload(3 * 20000));
}

TEST_F(DownloadTest, ExistingFileIsReplacedAndKnownSizeIsReported)
{
    QFile old(dir.filePath("same.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new content, 15 bytes against 3, so remains of the old file would show up in
    // the comparison.
    old.write("old old old old");
    old.close();
    server.enqueue(ZRTestHttpReply::text(200, "new"));
    DownloadResult result;
    download("/same", "same.txt", result);
    ASSERT_TRUE(waitFor([&] { return result.done; }));
    EXPECT_EQ(readFile(dir.filePath("same.txt")), "new");
    EXPECT_EQ(result.progress.back(), (std::pair<int64_t, int64_t>(3, 3)));
}

TEST_F(DownloadTest, CancelReportsFailureAndDeletesThePart)
{
    ZRTestLogCapture log;
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, payload(10 * 1024), "application/octet-stream");
    slow.pieceSize = 1024;
    slow.pieceDelayMs = 100;
    server.enqueue(slow);
    DownloadResult result;
    download("/cancel", "c.dat", result);
    // Waits for the first data so that the cancel meets a running transfer. The ten pieces are 100
    // ms apart, which leaves time before the reply is complete.
    ASSERT_TRUE(waitFor([&] { return !result.progress.empty(); }));
    ZRNetwork::cancelDownload();
    // The cancelled download still ends through its completion callback, and only then are the
    // result and the folder checked.
    ASSERT_TRUE(waitFor([&] { return result.done; }));
    EXPECT_FALSE(result.response.ok);
    EXPECT_FALSE(result.response.error.empty());
    EXPECT_EQ(result.path, "");
    EXPECT_FALSE(QFileInfo::exists(tempPath()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("c.dat")));
    EXPECT_TRUE(log.contains("[network] download cancel requested"));
    EXPECT_TRUE(log.contains("class=TIMEOUT")) << log.dump();

    // The engine is free again.
    server.enqueue(ZRTestHttpReply::text(200, "after"));
    DownloadResult next;
    download("/next", "n.txt", next);
    ASSERT_TRUE(waitFor([&] { return next.done; }));
    EXPECT_TRUE(next.response.ok);
}

TEST_F(DownloadTest, DroppedConnectionFailsAndLeftoverPartIsNotResumed)
{
    QFile leftover(tempPath());
    // Puts a file where the engine keeps its part. The failed download below must leave nothing
    // there, neither its own bytes nor these.
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("stale bytes of an earlier run");
    leftover.close();
    ZRTestHttpReply cut = ZRTestHttpReply::text(200, payload(8192), "application/octet-stream");
    // The connection closes after 1000 of 8192 bytes, so the body is incomplete although the
    // status is 200.
    cut.dropAfterBodyBytes = 1000;
    server.enqueue(cut);
    DownloadResult result;
    download("/cut", "cut.dat", result);
    ASSERT_TRUE(waitFor([&] { return result.done; }));
    EXPECT_FALSE(result.response.ok);
    EXPECT_EQ(result.path, "");
    EXPECT_FALSE(QFileInfo::exists(tempPath()));
}

TEST_F(DownloadTest, DiskRefusingDataFailsTheDownload)
{
    // Files of this process may not grow past 64 KiB for the length of the test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the engine can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    server.enqueue(ZRTestHttpReply::text(200, payload(512 * 1024), "application/octet-stream"));
    DownloadResult result;
    download("/big", "big.dat", result);
    // The outcome is stored and asserted only after the limit and the handler are restored. A
    // failing ASSERT returns at once and would leave the small limit in force for later tests.
    const bool finished = waitFor([&] { return result.done; });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(finished);
    EXPECT_FALSE(result.response.ok);
    EXPECT_TRUE(result.response.error.starts_with("cannot write download file: ")) << result.response.error;
    EXPECT_EQ(result.path, "");
    EXPECT_FALSE(QFileInfo::exists(tempPath()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("big.dat")));
}

TEST_F(DownloadTest, MissingTargetFolderIsCreatedAndEmptyOneRefused)
{
    server.enqueue(ZRTestHttpReply::text(200, "x"));
    DownloadResult created;
    // None of the three nested folders exists yet, so the engine has to create the whole path.
    download("/x", "x.txt", created, dir.filePath("a/b/c").toStdString());
    ASSERT_TRUE(waitFor([&] { return created.done; }));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("a/b/c/x.txt")));

    DownloadResult refused;
    ZRHttpDownloadRequest request;
    // targetDir stays empty here, which is why the request is built by hand and not through
    // download().
    request.url = server.url("/x").toStdString();
    ZRNetwork::requestDownload(request, nullptr, [&](const ZRHttpResponse &r, const std::string &p) {
        refused.response = r;
        refused.done = true;
    });
    EXPECT_TRUE(refused.done);
    EXPECT_EQ(refused.response.error, "cannot create download dir");
}

class UploadTest : public HttpTest
{
protected:
    // The data is flushed when f is closed on return, so the file is complete before an upload
    // opens it. EXPECT is used because ASSERT works only in functions that return void.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(UploadTest, FieldsThenFileInOneMultipartForm)
{
    server.route("POST", "/upload", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "stored"); });
    const QByteArray content = payload(2 * 1024 * 1024);
    ZRHttpUploadRequest request;
    request.url = server.url("/upload").toStdString();
    request.formFields = {{"first", "1"}, {"second", "two words"}};
    request.fileFieldName = "file";
    request.filePath = writeFile("photo one.png", content).toStdString();
    request.contentType = "image/png";
    request.headers["X-Caller"] = "web";
    Answers answers;
    ZRNetwork::requestUpload(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    EXPECT_TRUE(answers.responses[0].ok);
    EXPECT_EQ(answers.responses[0].body, "stored");

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].header("X-Caller"), "web");
    EXPECT_FALSE(received[0].hasHeader("X-source")); // uploads carry only the caller's headers
    const ZRTestMultipart form = ZRTestMultipart::parse(received[0].header("Content-Type"), received[0].body);
    ASSERT_TRUE(form.ok);
    EXPECT_TRUE(form.boundary.startsWith("----ZRBoundary"));
    // 14 is the length of the "----ZRBoundary" prefix; 36 more characters must follow it.
    EXPECT_EQ(form.boundary.size(), 14 + 36);
    ASSERT_EQ(form.parts.size(), 3);
    EXPECT_EQ(form.parts[0].name, "first");
    EXPECT_EQ(form.parts[0].body, "1");
    EXPECT_FALSE(form.parts[0].hasFileName);
    EXPECT_EQ(form.parts[1].name, "second");
    EXPECT_EQ(form.parts[1].body, "two words");
    EXPECT_EQ(form.parts[2].name, "file");
    EXPECT_EQ(form.parts[2].fileName, "photo one.png");
    EXPECT_EQ(form.parts[2].contentType, "image/png");
    // Compared inside EXPECT_TRUE, so a mismatch does not print two arrays of 2 MiB.
    EXPECT_TRUE(form.parts[2].body == content);
}

TEST_F(UploadTest, QuotesInNamesAreEscapedAndLineBreaksRefused)
{
    server.route("POST", "/upload", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "ok"); });
    ZRHttpUploadRequest request;
    request.url = server.url("/upload").toStdString();
    request.formFields = {{"a\"b\\c", "v"}};
    request.fileFieldName = "file";
    request.filePath = writeFile("say \"hi\".txt", "hi").toStdString();
    Answers answers;
    ZRNetwork::requestUpload(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1);
    const ZRTestMultipart form = ZRTestMultipart::parse(received[0].header("Content-Type"), received[0].body);
    ASSERT_TRUE(form.ok);
    ASSERT_EQ(form.parts.size(), 2);
    // The parsed names equal the ones that were set, so the quotes and the backslash neither cut a
    // name short nor change it.
    EXPECT_EQ(form.parts[0].name, "a\"b\\c");
    EXPECT_EQ(form.parts[1].fileName, "say \"hi\".txt");

    // A line break inside a name would end the part's header line, and the text after it would be
    // read as a header of its own. The first pair tries this in a field name with CR LF, the
    // second in the file name with a single LF.
    const std::pair<std::string, QString> broken[] = {
        {"x\r\nContent-Type: text/html", QStringLiteral("plain.txt")},
        {"file", QStringLiteral("line\nbreak.txt")},
    };
    for (const auto &[field, fileName] : broken) {
        ZRHttpUploadRequest bad = request;
        bad.formFields = {{field, "v"}};
        bad.filePath = writeFile(fileName, "x").toStdString();
        Answers refused;
        ZRNetwork::requestUpload(bad, refused.callback());
        ASSERT_TRUE(refused.any());
        EXPECT_FALSE(refused.responses[0].ok);
        EXPECT_FALSE(refused.responses[0].error.empty());
    }
    // Still the one valid upload from above; the refused ones sent nothing.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UploadTest, UnreadableFileIsReported)
{
    ZRHttpUploadRequest request;
    request.url = server.url("/upload").toStdString();
    request.filePath = dir.filePath("absent.bin").toStdString();
    Answers answers;
    ZRNetwork::requestUpload(request, answers.callback());
    // No waiting here: the file is opened within the request call, and the failure is reported
    // before that call returns.
    ASSERT_TRUE(answers.any());
    EXPECT_TRUE(answers.responses[0].error.starts_with("cannot open upload file: ")) << answers.responses[0].error;
    EXPECT_EQ(server.requestCount(), 0);
}
