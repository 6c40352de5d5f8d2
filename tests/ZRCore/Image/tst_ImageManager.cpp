// The image manager end to end: the local platform serves the pictures over
// real sockets, the disk layer writes real ".zrimg" files.
#include "ImageTestSupport.h"

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Image/ZRImageManager.h"
#include "ZRCore/Image/ZRQtImageBackend.h"
#include "ZRCore/Network/HttpTestFixture.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Image/ZRTestImageServer.h"
#include "platform/ZRTestHttpServer.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Results carry the status as a raw uint8_t, so the enum values are cast once here to let
// EXPECT_EQ compare like with like.
constexpr uint8_t kOk = uint8_t(EnZRImageStatus::Ok);
constexpr uint8_t kFailed = uint8_t(EnZRImageStatus::Failed);

// Does the same cast for the origin field. A failed result holds 0 there, which the failure test
// compares as a plain number.
uint8_t origin(EnZRImageOrigin o)
{
    return uint8_t(o);
}

// The answers of one load.
struct Answer
{
    // Keeps each answer instead of just the latest, so that a callback run twice shows up as a
    // size of 2.
    std::vector<ZRImageResult> results;
    bool answered() const { return !results.empty(); }
    // Reads the first element without a check: on an empty vector that is undefined behaviour, so
    // ask answered() first.
    const ZRImageResult &result() const { return results.front(); }
    // The callback captures this, so the Answer must stay at the same address, neither moved nor
    // destroyed, for as long as the load may still call it.
    ZRImageManager::Callback callback()
    {
        return [this](const ZRImageResult &r) { results.push_back(r); };
    }
};

// Blocks every decode until released; counts the ones started.
class BlockingBackend : public IZRImageBackend
{
public:
    // Shared between the test and the backend through a shared_ptr: the manager owns the backend
    // and may destroy it on another thread, yet the test can still read the flags afterwards. The
    // mutex guards the three of them.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
        int started = 0;
        bool released = false; // the last share of the backend went
    };

    explicit BlockingBackend(std::shared_ptr<Gate> gate)
        : m_gate(std::move(gate))
    {
    }
    // The lock_guard ends with the body, before the member m_gate gives up its share, so the mutex
    // is still alive when it is unlocked.
    ~BlockingBackend() override
    {
        std::lock_guard lock(m_gate->mutex);
        m_gate->released = true;
        m_gate->cv.notify_all();
    }

    // Reports its start, then sleeps until the test opens the gate. The wait gives up the mutex
    // while it sleeps, which is what lets the test lock it to read started or to set open.
    ZRImageHandle decode(const std::string &bytes, int32_t w, int32_t h, float ratio) override
    {
        std::unique_lock lock(m_gate->mutex);
        ++m_gate->started;
        m_gate->cv.notify_all();
        // The predicate copes with spurious wake-ups and with a gate opened beforehand. Once open
        // is true it stays true, so later decodes pass straight through.
        m_gate->cv.wait(lock, [&] { return m_gate->open; });
        // Hands over to the real decoder, so a released decode yields a genuine picture. The mutex
        // is held again from the end of the wait until the return.
        return zr_image::QtImageBackend().decode(bytes, w, h, ratio);
    }
    ZRImageHandle fromPixels(const ZRImageHandle &, int32_t, int32_t) override { return {}; }

private:
    std::shared_ptr<Gate> m_gate;
};

// GoogleTest builds a new fixture object per test, so the folder, the server, its request counts
// and the pictures start fresh each time.
class ImageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZRClientIdentity::instance().initFromBuild();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // listening server or a cache folder. TearDown still runs.
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(dir.isValid());
        ZRNetwork::init();
        // The encoded bytes are kept as members because tests compare cache contents and byte
        // counts with them. The picture is 2:1, so a square request cannot be met by plain scaling
        // without distortion.
        png = imagetest::encode(imagetest::bandedImage(400, 200), "PNG");
        jpeg = imagetest::encode(imagetest::bandedImage(400, 200), "JPEG", 90);
        images.addImage("a.png", png, "image/png");
        images.addImage("a.jpg", jpeg, "image/jpeg");
    }

    // Runs before the members are destroyed, so folder and server still exist while the manager
    // and then the network shut down. Some tests have already shut the manager down, which makes
    // this a second unInit.
    void TearDown() override
    {
        ZRImageManager::unInit();
        ZRNetwork::unInit();
    }

    // Budgets and lifetime keep their defaults. A non-empty rootDir turns the disk layer on, and
    // env becomes part of both the folder and the file name's hash.
    ZRImageManager::Options options() const
    {
        ZRImageManager::Options o;
        o.rootDir = dir.path().toStdString();
        o.env = "test";
        return o;
    }

    ZRImageRequest request(const QByteArray &name, int w, int h) const
    {
        ZRImageRequest r;
        r.source = images.url(name).toStdString();
        r.width = w;
        r.height = h;
        // Without retries a failing fetch stays a single attempt, which keeps the tests' request
        // counts predictable. The retry test sets its own value.
        r.retryCount = 0;
        return r;
    }

    // Loads and waits for the one answer.
    ZRImageResult loadAndWait(const ZRImageRequest &r)
    {
        Answer answer;
        ZRImageManager::load(&context, r, answer.callback());
        EXPECT_TRUE(waitUntil([&] { return answer.answered(); })) << r.source;
        EXPECT_EQ(answer.results.size(), 1u);
        // After a timeout this returns a default result, so the caller's own checks go on without
        // front() being called on an empty vector.
        return answer.answered() ? answer.result() : ZRImageResult{};
    }

    // Loads and expects the answer before load returns.
    ZRImageResult loadAtOnce(const ZRImageRequest &r)
    {
        // Nothing is waited for between load and the check, so an answer that needs the event loop
        // counts as missing. This is how the tests tell a synchronous answer from a quick one.
        Answer answer;
        ZRImageManager::load(&context, r, answer.callback());
        EXPECT_EQ(answer.results.size(), 1u) << "not answered at once: " << r.source;
        return answer.answered() ? answer.result() : ZRImageResult{};
    }

    // Where the disk layer keeps a source, computed here from the file format's rules.
    QString entryPath(const std::string &source, const char *env = "test") const
    {
        // The key is env, a bar and the raw source, for example "test|" followed by the URL. The
        // wanted size is not part of it, so requests of different sizes share one file.
        const QByteArray key = QByteArray(env) + "|" + QByteArray::fromStdString(source);
        const QString hex = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
        // The first two hex digits name a subfolder and are repeated in the file name: a hash
        // starting with 3f gives image/test/3f/3f….zrimg.
        return dir.filePath("image/" + QString(env) + "/" + hex.left(2) + "/" + hex + ".zrimg");
    }

    // The manager started with a backend that holds its decodes at the gate,
    // loading a picture file of that name: the request once its decode has
    // begun, an empty one when it did not.
    ZRImageRequest startBlockedDecode(const QString &name, const std::shared_ptr<BlockingBackend::Gate> &gate,
                                      Answer &answer)
    {
        ZRImageRequest r;
        QFile file(dir.filePath(name));
        // A short write also counts as a failure, since a truncated picture would spoil the later
        // decode.
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
            return r;
        file.close();
        ZRImageManager::init(options());
        // Must follow init: a manager that is not initialised just destroys the backend handed to
        // it, as the test of the uninitialised facade checks.
        ZRImageManager::installBackend(std::make_unique<BlockingBackend>(gate));
        // A plain file path takes the local road, so no download stands between the load and the
        // decode.
        r.source = file.fileName().toStdString();
        ZRImageManager::load(&context, r, answer.callback());
        // Waits for the counter instead of a fixed time, so that the caller's unInit is sure to
        // meet a decode already inside the backend. The decode thread changes started, hence the
        // lock.
        const bool started = waitUntil([&] {
            std::lock_guard lock(gate->mutex);
            return gate->started == 1;
        });
        return started ? r : ZRImageRequest{};
    }

    int zrimgFiles() const
    {
        int count = 0;
        // Searches the whole temporary folder, not just the expected image/test path, so an entry
        // written to a wrong place is counted too.
        QDirIterator it(dir.path(), {"*.zrimg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }

    // Owner of the answers in the load helpers: a load whose context has been destroyed is not
    // answered.
    QObject context;
    QTemporaryDir dir;
    ZRTestHttpServer server;
    // Built on server, so it has to be declared after it: members are constructed in this order
    // and destroyed in reverse.
    ZRTestImageServer images{server};
    QByteArray png;
    QByteArray jpeg;
};

} // namespace

TEST_F(ImageManagerTest, FirstLoadFromNetworkThenCompatibleSizeFromMemoryAtOnce)
{
    ZRImageManager::init(options());
    for (const QByteArray name : {"a.png", "a.jpg"}) {
        const ZRImageResult first = loadAndWait(request(name, 100, 100));
        ASSERT_EQ(first.status, kOk) << first.error;
        EXPECT_EQ(first.origin, origin(EnZRImageOrigin::Network));
        EXPECT_TRUE(first.error.empty());
        ASSERT_TRUE(first.image);
        EXPECT_EQ(first.image->width, 100);
        EXPECT_EQ(first.image->height, 100);
        EXPECT_EQ(imagetest::dominant(imagetest::pixelAt(first.image, 50, 50)), 'b');

        // The cached 100x100 picture serves the 90x90 request, so the image handed out is the
        // larger one and not an exact 90x90.
        const ZRImageResult repeat = loadAtOnce(request(name, 90, 90));
        EXPECT_EQ(repeat.status, kOk);
        EXPECT_EQ(repeat.origin, origin(EnZRImageOrigin::Memory));
        EXPECT_EQ(repeat.image, first.image); // shared, not copied
        EXPECT_EQ(images.requestCount(name), 1);
    }
    const ZRImageStats stats = ZRImageManager::stats();
    EXPECT_EQ(stats.networkLoads, 2);
    EXPECT_EQ(stats.memoryHits, 2);
    // Two sources of 100 x 100 pixels at 4 bytes make 80 000. The 90x90 requests added nothing.
    EXPECT_EQ(stats.memoryBytes, 2 * 100 * 100 * 4);
    EXPECT_EQ(stats.encodedBytes, png.size() + jpeg.size());
    // The extra 40 bytes are the 20-byte headers of the two cache files. The picture bytes are
    // stored as they were received.
    EXPECT_EQ(stats.diskBytes, png.size() + jpeg.size() + 40);
}

TEST_F(ImageManagerTest, TwoSizesAtOnceShareOneDownloadAndEachGetsItsOwnSize)
{
    ZRImageManager::init(options());
    Answer small;
    Answer wide;
    ZRImageManager::load(&context, request("a.jpg", 64, 64), small.callback());
    // Issued before any wait, so the first download cannot have been answered yet. This load joins
    // it, and both answers later report Network as their origin.
    ZRImageManager::load(&context, request("a.jpg", 200, 100), wide.callback());
    ASSERT_TRUE(waitUntil([&] { return small.answered() && wide.answered(); }));

    EXPECT_EQ(images.requestCount("a.jpg"), 1);
    ASSERT_EQ(small.result().status, kOk);
    ASSERT_EQ(wide.result().status, kOk);
    EXPECT_EQ(small.result().origin, origin(EnZRImageOrigin::Network));
    EXPECT_EQ(wide.result().origin, origin(EnZRImageOrigin::Network));
    EXPECT_EQ(QSize(small.result().image->width, small.result().image->height), QSize(64, 64));
    EXPECT_EQ(QSize(wide.result().image->width, wide.result().image->height), QSize(200, 100));

    ZRImageHandle peeked;
    // Both sizes must be cached side by side, and each lookup must return the very handle its own
    // load was given, not the other size.
    EXPECT_TRUE(ZRImageManager::peekMemory(request("a.jpg", 64, 64), &peeked));
    EXPECT_EQ(peeked, small.result().image);
    EXPECT_TRUE(ZRImageManager::peekMemory(request("a.jpg", 200, 100), &peeked));
    EXPECT_EQ(peeked, wide.result().image);
    EXPECT_EQ(ZRImageManager::stats().memoryHits, 0); // peeking counts nothing
}

TEST_F(ImageManagerTest, RestartAnswersFromTheZrimgFile)
{
    ZRImageManager::init(options());
    ASSERT_EQ(loadAndWait(request("a.png", 100, 100)).origin, origin(EnZRImageOrigin::Network));

    // Asks for another size than the one just loaded, yet entryPath finds the same file because
    // the hash covers only env and source.
    const ZRImageRequest r = request("a.png", 50, 50);
    QFile file(entryPath(r.source));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray content = file.readAll();
    // The header takes 4 + 2 + 2 + 8 + 4 = 20 bytes: the letters ZRIM, two 16-bit numbers, the
    // 64-bit length of the picture bytes and their CRC-32. The numbers are little-endian, and the
    // unchanged picture follows at offset 20.
    ASSERT_EQ(content.size(), png.size() + 20);
    EXPECT_EQ(content.left(4), "ZRIM");
    EXPECT_EQ(qFromLittleEndian<quint16>(content.constData() + 4), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(content.constData() + 6), 0);
    EXPECT_EQ(qFromLittleEndian<quint64>(content.constData() + 8), quint64(png.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(content.constData() + 16), imagetest::crc32Of(png));
    EXPECT_EQ(content.mid(20), png);

    // Shutting down drops the memory caches and keeps the files. Without it the 100x100 picture
    // still in memory could answer, and the disk would not be read.
    ZRImageManager::unInit();
    ZRImageManager::init(options());
    const ZRImageResult fromDisk = loadAndWait(r);
    ASSERT_EQ(fromDisk.status, kOk) << fromDisk.error;
    EXPECT_EQ(fromDisk.origin, origin(EnZRImageOrigin::Disk));
    EXPECT_EQ(fromDisk.image->width, 50);
    EXPECT_EQ(images.requestCount("a.png"), 1);

    // The disk read also filled the encoded bytes: a size the memory cache
    // cannot answer decodes from them.
    const ZRImageResult encoded = loadAndWait(request("a.png", 200, 200));
    EXPECT_EQ(encoded.origin, origin(EnZRImageOrigin::EncodedMemory));
    const ZRImageStats stats = ZRImageManager::stats();
    EXPECT_EQ(stats.diskHits, 1);
    EXPECT_EQ(stats.encodedHits, 1);
    // The counters start again at init, so the download made before the restart does not show
    // here. The server's own count of 1 covers both runs.
    EXPECT_EQ(stats.networkLoads, 0);
    EXPECT_EQ(images.requestCount("a.png"), 1);
}

TEST_F(ImageManagerTest, CorruptedCacheFileIsAMissAndIsRewritten)
{
    ZRImageManager::init(options());
    const ZRImageRequest r = request("a.png", 100, 100);
    ASSERT_EQ(loadAndWait(r).status, kOk);
    ZRImageManager::unInit();

    QFile file(entryPath(r.source));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray content = file.readAll();
    // Flips bits in the last picture byte. Size and header stay valid, so only the checksum can
    // reveal the damage.
    content[content.size() - 1] = char(content[content.size() - 1] ^ 0x5a);
    // readAll left the position at the end of the file, and writing from there would append a
    // second copy instead of overwriting.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(content), content.size());
    file.close();

    ZRImageManager::init(options());
    const ZRImageResult again = loadAndWait(r);
    ASSERT_EQ(again.status, kOk) << again.error;
    EXPECT_EQ(again.origin, origin(EnZRImageOrigin::Network));
    EXPECT_EQ(images.requestCount("a.png"), 2);
    // Nothing is waited for after the answer, so the good entry has to be back on disk by the time
    // the answer is delivered.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().mid(20), png);
}

TEST_F(ImageManagerTest, StaleEntryIsServedWhenTheServerIsDown)
{
    // Uses a server of its own, so that it can be taken down without touching the fixture's.
    auto host = std::make_unique<ZRTestHttpServer>();
    ASSERT_TRUE(host->listen());
    ZRTestImageServer hostImages(*host);
    hostImages.addImage("s.png", png, "image/png");
    ZRImageRequest r = request("s.png", 100, 100);
    // request() builds its URL from the fixture's server. Size and retry count are kept, and just
    // the source is pointed at the other host.
    r.source = hostImages.url("s.png").toStdString();

    ZRImageManager::Options o = options();
    o.diskTtlSeconds = 60;
    ZRImageManager::init(o);
    ASSERT_EQ(loadAndWait(r).origin, origin(EnZRImageOrigin::Network));
    ZRImageManager::unInit();
    // One hour of age against a lifetime of 60 seconds makes the entry stale. Ageing happens
    // between unInit and init, while no manager is using the file.
    ASSERT_TRUE(imagetest::ageFile(entryPath(r.source), 3600));
    host.reset(); // down: nothing listens on its port any more

    ZRImageManager::init(o);
    for (int round = 1; round <= 2; ++round) {
        const ZRImageResult stale = loadAndWait(r);
        ASSERT_EQ(stale.status, kOk) << stale.error;
        EXPECT_EQ(stale.origin, origin(EnZRImageOrigin::StaleDisk));
        EXPECT_EQ(stale.image->width, 100);
        // The failed fetch is counted although the caller gets a usable picture, so the counter
        // grows by one per round.
        EXPECT_EQ(ZRImageManager::stats().loadFailures, round);
        // No failure deadline after a stale answer: the next miss tries again.
        ZRImageManager::clearMemory();
    }
    // A stale answer is not counted as a disk hit, even though its bytes came from the file.
    EXPECT_EQ(ZRImageManager::stats().diskHits, 0);
}

TEST_F(ImageManagerTest, FailedFetchFailsEveryWaiterAndBlocksTheSourceAtOnce)
{
    images.addImage("empty.png", {}, "image/png");
    images.addImage("gone.png", png, "image/png");
    images.setFailure("gone.png", 404);
    images.addImage("dropped.png", png, "image/png");
    images.setFailure("dropped.png", 0);
    const struct
    {
        QByteArray name;
        const char *error; // null: the network's own text
    } cases[] = {{"empty.png", "empty image body"}, {"gone.png", nullptr}, {"dropped.png", nullptr}};

    ZRImageManager::init(options());
    // Runs across the cases and reaches 2, 4 and 6: each of the two waiters counts as a failure,
    // while the load refused afterwards adds nothing.
    int64_t failures = 0;
    for (const auto &c : cases) {
        Answer one;
        Answer two;
        ZRImageManager::load(&context, request(c.name, 10, 10), one.callback());
        // Starts before the first load is answered, so both wait on the same fetch and must
        // receive the same error text.
        ZRImageManager::load(&context, request(c.name, 20, 20), two.callback());
        ASSERT_TRUE(waitUntil([&] { return one.answered() && two.answered(); })) << c.name.constData();
        for (const Answer *a : {&one, &two}) {
            EXPECT_EQ(a->result().status, kFailed);
            EXPECT_EQ(a->result().origin, 0);
            EXPECT_FALSE(a->result().image);
            if (c.error)
                EXPECT_EQ(a->result().error, c.error);
            else
                EXPECT_FALSE(a->result().error.empty());
        }
        EXPECT_EQ(one.result().error, two.result().error);
        // Serves as the baseline for the refused load, so the check holds however many requests
        // the fetch itself took.
        const int requests = images.requestCount(c.name);

        // Within the 3 s that follow: refused at once, without a request.
        const ZRImageResult blocked = loadAtOnce(request(c.name, 30, 30));
        EXPECT_EQ(blocked.status, kFailed);
        EXPECT_EQ(blocked.error, "recent fetch failed");
        EXPECT_EQ(images.requestCount(c.name), requests);
        failures += 2;
        EXPECT_EQ(ZRImageManager::stats().loadFailures, failures);
    }
    // Neither an error reply nor an empty body may leave a cache file, or a restart would serve
    // it.
    EXPECT_EQ(zrimgFiles(), 0);
}

TEST_F(ImageManagerTest, HugeImageIsRefusedByThePixelCap)
{
    // 10000 x 7000 is 70 million pixels, about 280 MB at 4 bytes each. The download itself
    // succeeds, which is why networkLoads is 1 and the failure is counted under decodeFailures.
    images.addHugePng("huge.png", 10000, 7000);
    ZRImageManager::init(options());
    const ZRImageResult result = loadAndWait(request("huge.png", 100, 100));
    EXPECT_EQ(result.status, kFailed);
    EXPECT_EQ(result.error, "decode failed");
    EXPECT_EQ(ZRImageManager::stats().decodeFailures, 1);
    EXPECT_EQ(ZRImageManager::stats().networkLoads, 1);
    EXPECT_EQ(ZRImageManager::stats().memoryBytes, 0);
}

TEST_F(ImageManagerTest, FileUrlsAndAbsolutePathsTakeTheLocalRoad)
{
    // The space in the folder name matters: it becomes %20 in the file URL, which must be decoded
    // again before the file can be opened.
    const QString path = dir.filePath("local dir/pic.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    ZRImageManager::init(options());
    const std::string sources[] = {
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString(), // file:///.../local%20dir/pic.png
        path.toStdString(),
    };
    int size = 40;
    for (const std::string &source : sources) {
        ZRImageRequest r;
        r.source = source;
        // The sizes run 80, then 120. The second exceeds what the first left in memory, so that
        // source has to be read from its file as well.
        r.width = r.height = (size += 40); // a size the memory cache cannot answer
        const ZRImageResult result = loadAndWait(r);
        ASSERT_EQ(result.status, kOk) << source << ": " << result.error;
        EXPECT_EQ(result.origin, origin(EnZRImageOrigin::LocalFile)) << source;
        EXPECT_EQ(result.image->width, size);
    }
    EXPECT_EQ(server.requestCount(), 0);
    // Local pictures skip the encoded cache and the disk cache, since their bytes can be read
    // again from the original file.
    EXPECT_EQ(ZRImageManager::stats().encodedBytes, 0);
    EXPECT_EQ(zrimgFiles(), 0);
}

TEST_F(ImageManagerTest, LocalAndRemoteRoadsAreJudgedOnTheRawSource)
{
    ZRImageManager::init(options());
    const struct
    {
        const char *source;
        bool local;
    } cases[] = {
        {"/no/such/file.png", true},
        {"/dev/zero", true}, // not a regular file: refused instead of read forever
        {"file:///no/such/file.png", true},
        {"C:/no/such/file.png", true},
        {"C:\\no\\such\\file.png", true},
        {"qrc:/no/such/file.png", true},
        {"C:file.png", false},
        {"C:", false},
    };
    for (const auto &c : cases) {
        ZRImageRequest r;
        r.source = c.source;
        r.retryCount = 0;
        const ZRImageResult result = loadAndWait(r);
        EXPECT_EQ(result.status, kFailed) << c.source;
        // Compares two booleans, so a case fails either way: when a local source shows another
        // error, or when a remote one shows the local error. "C:" needs a slash or backslash after
        // it to count as local.
        EXPECT_EQ(result.error == "read local image failed", c.local) << c.source << ": " << result.error;
    }
    EXPECT_EQ(ZRImageManager::stats().loadFailures, 2); // only the remote ones count
}

TEST_F(ImageManagerTest, MemoryAndEncodedBudgetsTrimToEightyPercent)
{
    // Three sources of the same bytes: 40 000 decoded bytes each at 100x100.
    for (const QByteArray name : {"b1.png", "b2.png", "b3.png"})
        images.addImage(name, png, "image/png");
    ZRImageManager::Options o = options();
    // An empty root turns the disk layer off, so the test sees the two memory budgets alone.
    o.rootDir.clear();
    o.memoryBudget = 100000;
    // Two and a half pictures: two fit, the third overflows, and 80 % of 2.5 leaves two.
    o.netBudget = png.size() * 5 / 2;
    ZRImageManager::init(o);

    for (const QByteArray name : {"b1.png", "b2.png"})
        ASSERT_EQ(loadAndWait(request(name, 100, 100)).status, kOk);
    // 80 000 is still below the budget of 100 000, so nothing has been trimmed yet. Trimming
    // starts when the budget is exceeded, not at the 80 % mark.
    EXPECT_EQ(ZRImageManager::stats().memoryBytes, 80000);
    ASSERT_EQ(loadAndWait(request("b3.png", 100, 100)).status, kOk);

    const ZRImageStats stats = ZRImageManager::stats();
    EXPECT_EQ(stats.memoryBytes, 80000); // 120 000 over 100 000: down to 80 %
    EXPECT_EQ(stats.encodedBytes, 2 * png.size());
    EXPECT_LE(stats.encodedBytes, o.netBudget * 8 / 10);
    EXPECT_FALSE(ZRImageManager::peekMemory(request("b1.png", 100, 100), nullptr)); // the oldest went
    EXPECT_TRUE(ZRImageManager::peekMemory(request("b3.png", 100, 100), nullptr));
    EXPECT_EQ(stats.diskBytes, 0);
}

TEST_F(ImageManagerTest, DiskBudgetIsEnforcedAtInit)
{
    ZRImageManager::Options o = options();
    ZRImageManager::init(o);
    for (const QByteArray name : {"d1.png", "d2.png", "d3.png", "d4.png"}) {
        images.addImage(name, png, "image/png");
        ASSERT_EQ(loadAndWait(request(name, 10, 10)).status, kOk);
    }
    ZRImageManager::unInit();
    int age = 400;
    // Each call first lowers age, giving 300, 200, 100 and 0 seconds, so d1 is the oldest and d4
    // the newest. The size 0 in the request is irrelevant, as the path depends on the source.
    for (const QByteArray name : {"d1.png", "d2.png", "d3.png", "d4.png"})
        ASSERT_TRUE(imagetest::ageFile(entryPath(request(name, 0, 0).source), age -= 100));

    const int64_t entry = png.size() + 20;
    o.diskBudget = entry * 3; // 4 entries over it: down to 2.4 entries, so 2 stay
    ZRImageManager::init(o);
    // Read straight after init without a wait, so the trimming must be complete when init returns.
    // The two oldest entries are the ones to go.
    EXPECT_EQ(ZRImageManager::stats().diskBytes, entry * 2);
    EXPECT_EQ(zrimgFiles(), 2);
    EXPECT_FALSE(QFileInfo::exists(entryPath(request("d1.png", 0, 0).source)));
    EXPECT_FALSE(QFileInfo::exists(entryPath(request("d2.png", 0, 0).source)));
}

TEST_F(ImageManagerTest, UnInitWithADownloadPendingAnswersNobody)
{
    // The delay keeps the reply outstanding while the manager is shut down.
    images.setDelayMs("a.png", 200);
    // Created before the load, so that the signal cannot be emitted before the spy is listening.
    QSignalSpy finished(&server, &ZRTestHttpServer::replyFinished);
    ZRImageManager::init(options());
    Answer answer;
    const ZRImageRequest r = request("a.png", 100, 100);
    ZRImageManager::load(&context, r, answer.callback());
    // Makes sure the request has reached the server. Otherwise unInit might run before there is
    // any download to be pending.
    ASSERT_TRUE(waitUntil([&] { return images.requestCount("a.png") == 1; }));

    QElapsedTimer clock;
    clock.start();
    ZRImageManager::unInit();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(ZRImageManager::isInitialized());

    // The reply arrives and its completion runs; a later request on the same
    // connection is answered only after it.
    ASSERT_TRUE(finished.wait(5000));
    Answers after;
    ZRHttpRequest sentinel;
    sentinel.url = images.url("a.jpg").toStdString();
    ZRNetwork::requestRaw(sentinel, after.callback());
    ASSERT_TRUE(waitUntil([&] { return after.any(); }));
    EXPECT_FALSE(answer.answered());
    EXPECT_FALSE(QFileInfo::exists(entryPath(r.source))); // the late completion did nothing
}

TEST_F(ImageManagerTest, UnInitWaitsForARunningDecodeAtMostItsBound)
{
    auto gate = std::make_shared<BlockingBackend::Gate>();
    Answer answer;
    // From here the decode sits at the gate, which stays closed until after unInit has returned.
    const ZRImageRequest r = startBlockedDecode(QStringLiteral("blocked.png"), gate, answer);
    ASSERT_FALSE(r.source.empty());

    QElapsedTimer clock;
    clock.start();
    ZRImageManager::unInit(); // the decode is still blocked
    // The gate opens further down, so an unInit that waited for the decode without a limit would
    // hang here and never reach this check.
    EXPECT_LT(clock.elapsed(), 2000 + 3000);

    {
        // open is changed under the mutex so that the change cannot slip in between the decode's
        // check of the predicate and its falling asleep, which would lose the wake-up.
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->cv.notify_all();
    // The finished decode posts its result to the main thread, where it is ignored.
    ZRImageManager::init(options());
    // Waiting for this load also gives the old decode's posted result a chance to run, so the
    // check below shows that it was ignored by the new manager.
    const ZRImageResult fresh = loadAndWait(r);
    EXPECT_EQ(fresh.origin, origin(EnZRImageOrigin::LocalFile));
    EXPECT_FALSE(answer.answered());
}

// Past its bound the pool is deleted on a thread of its own while the decode
// goes on; once it ends, it posts nothing to a main thread that may be going.
TEST_F(ImageManagerTest, ADecodeThatOutlivesTheShutDownPostsNothing)
{
    auto gate = std::make_shared<BlockingBackend::Gate>();
    Answer answer;
    ASSERT_FALSE(startBlockedDecode(QStringLiteral("late.png"), gate, answer).source.empty());
    // Returns while the decode is still blocked, since the gate is opened only further down.
    ZRImageManager::unInit();

    // No event is handled meanwhile: a post would still be pending.
    const int pending = ZRPost::pendingMainPosts();
    // The wait below releases this lock while it sleeps, so the decode thread can leave the gate,
    // finish, and later lock the mutex again in the backend's destructor.
    std::unique_lock lock(gate->mutex);
    gate->open = true;
    gate->cv.notify_all();
    // released is set when the last share of the backend goes, which cannot happen while its
    // decode still runs. Waiting on the condition variable handles no main-thread events, so a
    // post made by the decode would still be counted.
    ASSERT_TRUE(gate->cv.wait_for(lock, std::chrono::seconds(20), [&] { return gate->released; }));
    EXPECT_EQ(ZRPost::pendingMainPosts(), pending);
    lock.unlock();
    EXPECT_FALSE(answer.answered());
}

TEST_F(ImageManagerTest, DestroyedContextGetsNoAnswerButTheImageIsCached)
{
    // The delay leaves time to destroy the owner before the reply arrives.
    images.setDelayMs("a.png", 50);
    ZRImageManager::init(options());
    Answer answer;
    auto owner = std::make_unique<QObject>();
    ZRImageManager::load(owner.get(), request("a.png", 100, 100), answer.callback());
    owner.reset();
    // With the owner gone no callback can signal the end, so the cache is polled instead. Finding
    // the picture there proves that the load went on without its context.
    ASSERT_TRUE(waitUntil([&] { return ZRImageManager::peekMemory(request("a.png", 100, 100), nullptr); }));
    EXPECT_FALSE(answer.answered());
    EXPECT_EQ(ZRImageManager::stats().networkLoads, 1);
}

TEST_F(ImageManagerTest, PrefetchFillsTheCacheForAnImmediateLoad)
{
    ZRImageManager::init(options());
    ZRImageManager::prefetch(request("a.jpg", 80, 80));
    // prefetch takes no callback, so the memory cache is the one place to see that it has
    // finished.
    ASSERT_TRUE(waitUntil([&] { return ZRImageManager::peekMemory(request("a.jpg", 80, 80), nullptr); }));
    const ZRImageResult result = loadAtOnce(request("a.jpg", 80, 80));
    EXPECT_EQ(result.origin, origin(EnZRImageOrigin::Memory));

    // Without a wanted size the memory cache never answers.
    const ZRImageResult natural = loadAndWait(request("a.jpg", 0, 0));
    EXPECT_EQ(natural.origin, origin(EnZRImageOrigin::EncodedMemory));
    EXPECT_EQ(natural.image->width, 400);
    EXPECT_EQ(natural.image->height, 200);
}

TEST_F(ImageManagerTest, RefusalsAndTheUninitialisedFacade)
{
    bool destroyed = false;
    struct Tracked : zr_image::QtImageBackend
    {
        explicit Tracked(bool *flag) : flag(flag) {}
        ~Tracked() override { *flag = true; }
        bool *flag;
    };
    // No init has run in this test yet, so the manager has nowhere to keep the backend and
    // destroys it before returning.
    ZRImageManager::installBackend(std::make_unique<Tracked>(&destroyed));
    EXPECT_TRUE(destroyed);

    const ZRImageStats zero = ZRImageManager::stats();
    EXPECT_EQ(zero.memoryBytes + zero.encodedBytes + zero.diskBytes + zero.memoryHits + zero.encodedHits +
                  zero.diskHits + zero.networkLoads + zero.decodeFailures + zero.loadFailures,
              0);
    EXPECT_FALSE(ZRImageManager::isInitialized());
    EXPECT_FALSE(ZRImageManager::peekMemory(request("a.png", 1, 1), nullptr));
    EXPECT_EQ(loadAtOnce(request("a.png", 10, 10)).error, "image manager not initialized");

    // Capturing has to begin before init, which writes the line being checked.
    ZRTestLogCapture log;
    ZRImageManager::init(options());
    EXPECT_TRUE(ZRImageManager::isInitialized());
    // The default budgets in bytes: 32 MiB for decoded pictures, 8 MiB for encoded bytes and 128
    // MiB on disk.
    EXPECT_TRUE(log.contains("[image] init root=" + dir.filePath("image/test").toStdString() +
                             " env=test memory_budget=33554432 net_budget=8388608 disk_budget=134217728"))
        << log.dump();
    ZRImageManager::Options memoryOnly;
    memoryOnly.memoryBudget = -1;
    // Starts over a running manager without unInit in between. The second log line shows that the
    // new options replaced the old ones, with a budget of -1 reported as given.
    ZRImageManager::init(memoryOnly);
    EXPECT_TRUE(log.contains("[image] init root=<memory-only> env= memory_budget=-1")) << log.dump();
    ZRImageManager::init(options());
    EXPECT_EQ(loadAtOnce(ZRImageRequest{}).error, "empty image source");
    bool called = false;
    // Without a context there is nobody to answer, neither for a refusal nor for a success. The
    // valid load below still fills the cache, which makes it behave like a prefetch.
    ZRImageManager::load(nullptr, ZRImageRequest{}, [&](const ZRImageResult &) { called = true; });
    ZRImageManager::load(nullptr, request("a.png", 10, 10), [&](const ZRImageResult &) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return ZRImageManager::peekMemory(request("a.png", 10, 10), nullptr); }));
    EXPECT_FALSE(called);
    // Sources refused for being empty are not counted as load failures.
    EXPECT_EQ(ZRImageManager::stats().loadFailures, 0);

    ZRImageManager::clearAll();
    const ZRImageStats cleared = ZRImageManager::stats();
    EXPECT_EQ(cleared.memoryBytes, 0);
    EXPECT_EQ(cleared.encodedBytes, 0);
    EXPECT_EQ(cleared.diskBytes, 0);
    // Counted straight after clearAll, so the files must be gone when it returns, not just the
    // byte counters reset.
    EXPECT_EQ(zrimgFiles(), 0);
    ZRImageManager::unInit();
    EXPECT_EQ(loadAtOnce(request("a.png", 10, 10)).error, "image manager not initialized");
}

TEST_F(ImageManagerTest, DownloadCarriesTheRequestsHookChoiceAndRetries)
{
    // Marks each request that passes through the hooks, so the server can tell whether a download
    // used them.
    ZRNetwork::installPreHook("image-test", [](ZRHttpRequest &r) { r.headers["X-hooked"] = "1"; });
    images.setFailure("a.png", 503);
    ZRImageManager::init(options());
    const struct
    {
        bool hooks;
        int retries;
    } cases[] = {{false, 0}, {true, 1}};
    // The server's request list keeps growing, so this marks where the current round starts. The
    // expected totals are 0 + 1 + 0 = 1 and then 1 + 1 + 1 = 3.
    int seen = 0;
    for (const auto &c : cases) {
        ZRImageManager::init(options()); // forgets the failure deadline of the last round
        ZRImageRequest r = request("a.png", 10, 10);
        r.useRequestHooks = c.hooks;
        r.retryCount = c.retries;
        EXPECT_EQ(loadAndWait(r).status, kFailed);
        const auto received = server.requests();
        ASSERT_EQ(received.size(), seen + 1 + c.retries);
        // Checks the first attempt and its retry alike, so a retry that lost the hook choice would
        // be noticed.
        for (int i = seen; i < received.size(); ++i) {
            EXPECT_EQ(received[i].method, "GET");
            EXPECT_EQ(received[i].hasHeader("X-hooked"), c.hooks) << i;
        }
        seen = int(received.size());
    }
    ZRNetwork::removeHook("image-test");
}
