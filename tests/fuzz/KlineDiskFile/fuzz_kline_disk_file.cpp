// ".klc" K-line cache files: any content decodes to nothing or to a header and
// at most 100 000 bars that encode back to exactly the same bytes; the store
// loads only what decodes and names the requested series, and what it loads
// saves and loads back unchanged.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool sameBars(const QList<ZRKlineItem> &a, const QList<ZRKlineItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].time != b[i].time || a[i].open != b[i].open || a[i].close != b[i].close || a[i].high != b[i].high
            || a[i].low != b[i].low || a[i].vol != b[i].vol || a[i].turnover != b[i].turnover)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static ZRKlineDiskStore *store = new ZRKlineDiskStore(zrfuzz::scratchPath(QStringLiteral("cache")), QString(),
                                                          QStringLiteral("prd"), QStringLiteral("http://127.0.0.1:9/q"));
    const QByteArray bytes = zrfuzz::bytes(data, size);

    const std::optional<ZRKlineFileContents> file = zrDecodeKlineFile(bytes);
    if (file) {
        ZR_FUZZ_CHECK(file->bars.size() <= qsizetype(kZRKlineFileMaxBars));
        ZR_FUZZ_CHECK(zrEncodeKlineFile(file->header, file->bars) == bytes);
    }

    const QString code = QStringLiteral("hk00700");
    const QString path = store->filePathFor(code, ZRKlineType::Min5, ZRAdjustType::Forward);
    QDir().mkpath(QFileInfo(path).path());
    ZR_FUZZ_CHECK(zrfuzz::writeFile(path, bytes));
    const std::optional<ZRKlineDiskRecord> record = store->loadWithMeta(code, ZRKlineType::Min5,
                                                                        ZRAdjustType::Forward, 0);
    if (!record)
        return 0;
    ZR_FUZZ_CHECK(file.has_value());
    ZR_FUZZ_CHECK(!record->data.list.isEmpty());
    ZR_FUZZ_CHECK(record->data.power > 0 && record->data.power == file->header.power);
    ZR_FUZZ_CHECK(file->header.code == code && file->header.ktype == ZRKlineType::Min5
                  && file->header.adjust == ZRAdjustType::Forward);
    ZR_FUZZ_CHECK(sameBars(record->data.list, file->bars));
    ZR_FUZZ_CHECK(record->savedAtSec == file->header.savedAtSec);

    // Saved again as a full refresh of the same range, it loads back sorted.
    ZR_FUZZ_CHECK(store->save(code, ZRKlineType::Min5, ZRAdjustType::Forward, record->data.list, record->data.power,
                              true, record->fullFromTime, record->fullToTime));
    const std::optional<ZRKlineDiskRecord> again = store->loadWithMeta(code, ZRKlineType::Min5,
                                                                       ZRAdjustType::Forward, record->data.power);
    ZR_FUZZ_CHECK(again.has_value());
    ZR_FUZZ_CHECK(again->data.list.size() == record->data.list.size());
    for (qsizetype i = 1; i < again->data.list.size(); ++i)
        ZR_FUZZ_CHECK(again->data.list[i - 1].time <= again->data.list[i].time);
    ZR_FUZZ_CHECK(again->fullFromTime == record->fullFromTime && again->fullToTime == record->fullToTime);
    return 0;
}
