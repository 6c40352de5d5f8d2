// SHA-256 verification of a downloaded 200 MB upgrade package as the upgrade
// service runs it (hashed on a pool thread, the result posted back to the main
// thread), in MB/s, with the longest main-thread stall while it runs (the
// largest gap between ticks of a 1 ms main-thread timer). Anchor in the same
// run: QCryptographicHash over the same file on the calling thread, whose
// stall is its whole duration. Reports both ratios. The file lives in a
// temporary folder that is removed at the end.
#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"
#include "ZRCore/Post/ZRPost.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kPackageBytes = qint64(200) << 20;

bool writePackage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(4 << 20, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 written = 0; written < kPackageBytes; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            std::memcpy(block.data() + i, &x, 4);
        }
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// The anchor: the whole file hashed on this thread. Seconds.
double anchorSeconds(const QString &path, QByteArray &digest)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    digest = hash.result().toHex();
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_UpgradePackageVerify(benchmark::State &state)
{
    ZRPost::postInit();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Velmora Setup.deb");
    if (!dir.isValid() || !writePackage(path)) {
        state.SkipWithError("cannot write the package file");
        return;
    }
    QByteArray anchorDigest;
    const double anchorS = anchorSeconds(path, anchorDigest);

    QObject context;
    double totalS = 0;
    qint64 worstStallNs = 0;
    std::string digest;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QElapsedTimer gap;
        qint64 stallNs = 0;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            stallNs = std::max(stallNs, gap.nsecsElapsed());
            gap.restart();
        });
        QElapsedTimer clock;
        clock.start();
        gap.start();
        tick.start(1);
        ZRPost::toThreadPool(&context, [&, path] {
            std::string result = ZRUpgradePackageStore::sha256OfFile(path);
            ZRPost::toMain(&context, [&, result] {
                digest = result;
                loop.quit();
            });
        });
        loop.exec();
        stallNs = std::max(stallNs, gap.nsecsElapsed());
        totalS += double(clock.nsecsElapsed()) / 1e9;
        worstStallNs = std::max(worstStallNs, stallNs);
    }
    if (digest != anchorDigest.toStdString())
        state.SkipWithError("digests differ");
    const double mb = double(kPackageBytes) / (1 << 20);
    const double mbPerS = mb * double(state.iterations()) / totalS;
    const double anchorMbPerS = mb / anchorS;
    state.SetBytesProcessed(state.iterations() * kPackageBytes);
    state.counters["MB_per_s"] = mbPerS;
    state.counters["max_stall_ms"] = double(worstStallNs) / 1e6;
    state.counters["anchor_MB_per_s"] = anchorMbPerS;
    state.counters["anchor_stall_ms"] = anchorS * 1e3;
    state.counters["ratio"] = mbPerS / anchorMbPerS;
    state.counters["stall_ratio"] = (double(worstStallNs) / 1e9) / anchorS;
}
BENCHMARK(BM_UpgradePackageVerify)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
