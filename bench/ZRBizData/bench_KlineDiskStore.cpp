// K-line disk cache.
//
// Load: the store loading a 1 000-bar and a 100 000-bar file (read, decode,
// identity checks). Anchor: QFile reading the same file's bytes.
// Save: the store saving the same bars (sorted copy, encode, atomic replace).
// Anchor: QFile writing the same bytes over the file.
// Eviction scan: the store's eviction over 10 000 files in 2 500 code folders
// under its budget (the walk and size sum, nothing removed). Anchor: a
// QDirIterator over the same tree summing sizes and modification times.
// Items are bars, or files for the scan.
#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"

namespace {

const QString kEnv = QStringLiteral("prd");
const QString kBaseUrl = QStringLiteral("http://127.0.0.1:9/quote");
const QString kCode = QStringLiteral("hk00700");

// Bars come out in ascending time, one minute apart: bar 0 is at 1700000000000 and bar 1 at
// 1700000060000. The index is widened to qint64 before the multiplication because bar 99 999 needs
// an offset of 5 999 940 000, which does not fit a 32-bit int.
QList<ZRKlineItem> barsOf(int count)
{
    QList<ZRKlineItem> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(ZRKlineItem{1700000000000 + qint64(i) * 60000, 385200 + i, 386000 + i, 386400 + i, 384800 + i,
                                120000 + i, 462240000 + i});
    return list;
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_KlineDiskLoad(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    // This untimed save creates the one file that both timed sides then read. If it fails, the run
    // ends before any measuring begins.
    if (!store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, barsOf(count), 3, true, 1, 2)) {
        state.SkipWithError("save failed");
        return;
    }
    // The store names the path itself, so the anchor reads exactly the file that load opens.
    const QString path = store.filePathFor(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    zrbench::PairedRun pair(state, count);
    for (auto _ : state) {
        pair.run([&] { benchmark::DoNotOptimize(store.load(kCode, ZRKlineType::Min1, ZRAdjustType::None, 3)); },
                 [&] { benchmark::DoNotOptimize(readAll(path)); });
    }
}
BENCHMARK(BM_KlineDiskLoad)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KlineDiskSave(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    const QList<ZRKlineItem> list = barsOf(count);
    // Saving once before the loop gives the anchor its bytes and leaves a file in place, so the
    // first timed save already replaces an existing file like the later ones.
    store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, list, 3, true, 1, 2);
    const QString path = store.filePathFor(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    const QByteArray bytes = readAll(path);
    // The anchor writes to a file of its own, so the store's file is touched by the store alone.
    const QString plain = base.filePath(QStringLiteral("plain.klc"));
    zrbench::PairedRun pair(state, count);
    for (auto _ : state) {
        pair.run([&] { benchmark::DoNotOptimize(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, list, 3,
                                                           true, 1, 2)); },
                 [&] {
                     // WriteOnly truncates the previous content. The QFile is local to the lambda,
                     // so its closing flush falls inside the anchor's work as well.
                     QFile file(plain);
                     benchmark::DoNotOptimize(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
                 });
    }
}
BENCHMARK(BM_KlineDiskSave)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KlineEvictScan(benchmark::State &state)
{
    constexpr int kFiles = 10000;
    constexpr int kTypesPerCode = 4;
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    const QList<ZRKlineItem> list = barsOf(10);
    // Folder i gets this time plus i seconds. The last offset is 2 499 s, about 42 minutes, so
    // every file still dates from the past, and the four files of one code share a time.
    const QDateTime modified = QDateTime::currentDateTime().addDays(-1);
    qint64 total = 0;
    for (int i = 0; i < kFiles / kTypesPerCode; ++i) {
        // Odd indexes give hk codes and even ones us codes: 7 becomes hk00007 and 8 becomes
        // us00008. The padded index differs for each code, so no two codes share a name.
        const QString code = QStringLiteral("%1%2").arg(i % 2 ? u"hk" : u"us").arg(i, 5, 10, QLatin1Char('0'));
        for (int t = 0; t < kTypesPerCode; ++t) {
            const auto type = static_cast<ZRKlineType>(t);
            const QString path = store.filePathFor(code, type, ZRAdjustType::None);
            // QFile does not create missing folders, so the folder has to exist before the open
            // below. Repeating the call for the same code does no harm, as mkpath also succeeds on
            // an existing path.
            QDir().mkpath(QFileInfo(path).path());
            const QByteArray bytes = zrEncodeKlineFile(
                ZRKlineFileHeader{kEnv, kBaseUrl, code, type, ZRAdjustType::None, 3, 1700000000, 0, 0}, list);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                state.SkipWithError("setup failed");
                return;
            }
            // Qt sets a file time only on an open file, so this comes before the QFile goes out of
            // scope.
            file.setFileTime(modified.addSecs(i), QFileDevice::FileModificationTime);
            // The sum ends as the exact size of the tree and is passed to evict as its budget.
            // Nothing is removed that way, and each iteration walks the same 10 000 files.
            total += bytes.size();
        }
    }
    zrbench::PairedRun pair(state, kFiles);
    for (auto _ : state) {
        pair.run([&] { benchmark::DoNotOptimize(store.evict(total, 0.9, QString())); },
                 [&] {
                     qint64 bytes = 0;
                     qint64 latest = 0;
                     QDirIterator it(store.root(), {QStringLiteral("*.klc")}, QDir::Files, QDirIterator::Subdirectories);
                     while (it.hasNext()) {
                         it.next();
                         const QFileInfo info = it.fileInfo();
                         bytes += info.size();
                         // Taking the maximum makes the anchor read every modification time, not
                         // just the sizes.
                         latest = std::max(latest, info.lastModified().toMSecsSinceEpoch());
                     }
                     // The sum has no meaning of its own; it only uses both results so that
                     // neither can be optimized away.
                     benchmark::DoNotOptimize(bytes + latest);
                 });
    }
}
BENCHMARK(BM_KlineEvictScan)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
