// Image loading: latency of a load answered from the memory cache, and decode
// throughput of 100 KiB JPEGs on a pool of 1, 2 and 3 threads, like the image
// manager's own pool.
#include "ZRCore/Image/ZRImageManager.h"
#include "ZRCore/Image/ZRQtImageBackend.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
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

    int64_t hits = 0;
    for (auto _ : state) {
        ZRImageManager::load(&context, request, [&](const ZRImageResult &r) { hits += r.origin; });
        benchmark::ClobberMemory();
    }
    if (hits != int64_t(state.iterations()) * int64_t(EnZRImageOrigin::Memory))
        state.SkipWithError("a load was not answered from memory");
    ZRImageManager::unInit();
}

void BM_ImageDecodeThroughput(benchmark::State &state)
{
    const int threads = int(state.range(0));
    const int target = int(state.range(1));
    const std::vector<std::string> &set = jpegSet();
    auto backend = std::make_shared<zr_image::QtImageBackend>();
    QThreadPool pool;
    pool.setMaxThreadCount(threads);

    std::atomic<int64_t> failures{0};
    for (auto _ : state) {
        for (const std::string &bytes : set) {
            pool.start([&, backend] {
                if (!backend->decode(bytes, target, target, 1.0f))
                    ++failures;
            });
        }
        pool.waitForDone();
    }
    if (failures != 0)
        state.SkipWithError("a decode failed");
    state.SetItemsProcessed(state.iterations() * int64_t(set.size()));
    int64_t bytes = 0;
    for (const std::string &b : set)
        bytes += int64_t(b.size());
    state.counters["jpeg_kib"] = double(bytes) / double(set.size()) / 1024.0;
    const ZRImageHandle sample = backend->decode(set.front(), 0, 0, 1.0f);
    state.counters["megapixels"] = sample ? double(sample->width) * sample->height / 1e6 : 0.0;
}

} // namespace

BENCHMARK(BM_ImageMemoryCacheHit)->Unit(benchmark::kNanosecond);
// Arguments: pool threads, target side (0: natural size).
BENCHMARK(BM_ImageDecodeThroughput)
    ->ArgsProduct({{1, 2, 3}, {0, 128}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
