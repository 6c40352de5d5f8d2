// Image loading: latency of a load answered from the memory cache against a
// QCache lookup, and throughput of 100 KiB JPEG files loaded and decoded through the image
// manager at their natural size and at 128x128, against QImageReader decoding
// the same files at the same sizes on a pool of as many threads.
#include "ZRCore/Image/ZRImageManager.h"
#include "ZRBenchPair.h"

#include <QBuffer>
#include <QCache>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kJpegCount = 16;
constexpr qsizetype kJpegTarget = 100 * 1024;

QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

// A photo-like picture: gradients with grain, so the encoder cannot squeeze it.
QImage photoLike(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(48));
            line[x] = qRgb((x * 255 / width + grain) & 0xff, (y * 255 / height + grain) & 0xff,
                           ((x + y) * 127 / (width + height) + grain * 2) & 0xff);
        }
    }
    return image;
}

// JPEGs of about 100 KiB each: the picture is resized until the file is.
const std::vector<std::string> &jpegSet()
{
    static const std::vector<std::string> set = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kJpegCount; ++i) {
            double side = 400;
            QByteArray bytes;
            for (int round = 0; round < 6; ++round) {
                bytes = encodeJpeg(photoLike(int(side * 4 / 3), int(side), quint32(i + 1)));
                if (std::abs(bytes.size() - kJpegTarget) < kJpegTarget / 50)
                    break;
                side *= std::sqrt(double(kJpegTarget) / double(bytes.size()));
            }
            out.push_back(bytes.toStdString());
        }
        return out;
    }();
    return set;
}

// What an engineer would write by hand: read each file at the wanted size
// (kept in proportion, as the manager reads it before cropping).
QImage readScaled(const QString &path, int target)
{
    QImageReader reader(path);
    if (target > 0) {
        const QSize fit = reader.size().scaled(target, target, Qt::KeepAspectRatio);
        reader.setScaledSize(fit);
    }
    return reader.read();
}

// A load answered from the memory cache, against a QCache lookup of the same
// decoded picture handed to a callback.
void BM_ImageMemoryCacheHit(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("avatar.jpg");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(jpegSet().front()));
    }
    ZRImageManager::Options options; // memory only
    ZRImageManager::init(options);
    ZRImageRequest request;
    request.source = path.toStdString();
    request.width = request.height = 64;

    QObject context;
    QEventLoop loop;
    ZRImageManager::load(&context, request, [&](const ZRImageResult &) { loop.quit(); });
    loop.exec();

    QCache<QString, QImage> cache;
    cache.insert(path, new QImage(readScaled(path, 64)));
    const std::function<void(const QImage &)> bareCallback = [](const QImage &image) {
        benchmark::DoNotOptimize(image.constBits());
    };

    constexpr int kBatch = 1000;
    int64_t hits = 0;
    zrbench::PairedRun pair(state, kBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    ZRImageManager::load(&context, request, [&](const ZRImageResult &r) { hits += r.origin; });
            },
            [&] {
                for (int i = 0; i < kBatch; ++i) {
                    if (const QImage *image = cache.object(path))
                        bareCallback(*image);
                }
            });
    }
    if (hits != int64_t(state.iterations()) * kBatch * int64_t(EnZRImageOrigin::Memory))
        state.SkipWithError("a load was not answered from memory");
    ZRImageManager::unInit();
}

// The set written to files in a temporary folder.
class JpegFiles
{
public:
    JpegFiles()
    {
        const std::vector<std::string> &set = jpegSet();
        for (size_t i = 0; i < set.size(); ++i) {
            const QString path = m_dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(set[i].data(), qint64(set[i].size())) == qint64(set[i].size()))
                paths.push_back(path);
        }
    }
    std::vector<QString> paths;

private:
    QTemporaryDir m_dir;
};

void BM_ImageDecodeThroughput(benchmark::State &state)
{
    const int target = int(state.range(0));
    const JpegFiles files;
    if (files.paths.size() != size_t(kJpegCount)) {
        state.SkipWithError("cannot write the pictures");
        return;
    }
    ZRImageManager::Options options; // memory only: local files are read each time
    ZRImageManager::init(options);
    // As many threads as the manager's own pool.
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 3));

    QObject context;
    QEventLoop loop;
    std::atomic<int64_t> failures{0};
    std::vector<QImage> kept;
    zrbench::PairedRun pair(state, kJpegCount);
    for (auto _ : state) {
        pair.run(
            [&] {
                ZRImageManager::clearMemory();
                int answered = 0;
                for (const QString &path : files.paths) {
                    ZRImageRequest request;
                    request.source = path.toStdString();
                    request.width = request.height = target;
                    ZRImageManager::load(&context, request, [&](const ZRImageResult &r) {
                        failures += r.status == uint8_t(EnZRImageStatus::Ok) ? 0 : 1;
                        if (++answered == kJpegCount)
                            loop.quit();
                    });
                }
                if (answered < kJpegCount)
                    loop.exec();
            },
            [&] {
                // The pictures are kept until the next batch, as the manager
                // keeps its own in memory.
                kept.assign(files.paths.size(), QImage());
                // Not waitForDone(): it also ends the pool's threads, which
                // would then be started again for every batch.
                QSemaphore decoded;
                for (size_t i = 0; i < files.paths.size(); ++i) {
                    pool.start([&failures, &decoded, &picture = kept[i], path = files.paths[i], target] {
                        picture = readScaled(path, target);
                        if (picture.isNull())
                            ++failures;
                        decoded.release();
                    });
                }
                decoded.acquire(kJpegCount);
            });
    }
    ZRImageManager::unInit();
    if (failures != 0)
        state.SkipWithError("a decode failed");
    int64_t bytes = 0;
    for (const std::string &b : jpegSet())
        bytes += int64_t(b.size());
    state.counters["jpeg_kib"] = double(bytes) / double(kJpegCount) / 1024.0;
    state.counters["megapixels"] = double(readScaled(files.paths.front(), 0).sizeInBytes()) / 4.0 / 1e6;
}

} // namespace

BENCHMARK(BM_ImageMemoryCacheHit)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Argument: wanted side (0: natural size).
BENCHMARK(BM_ImageDecodeThroughput)->ArgName("side")->Arg(0)->Arg(128)->Unit(benchmark::kMillisecond)->UseManualTime();
