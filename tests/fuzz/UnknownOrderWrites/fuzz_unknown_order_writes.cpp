// Files of order writes of unknown outcome: any plain content decodes to
// nothing or to at most kMaxEntries writes whose ids are plain numbers and
// whose texts are bounded, and those encode and decode back to themselves;
// any content sealed in the user's file, or left there unsealed, loads
// without failing to at most what decodes, and a store over it keeps working.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Auth/ZRSessionVault.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWritesFile.h"

#include <QDir>
#include <QFile>

namespace {

constexpr quint64 kUser = 100000001;

bool sameEntries(const std::vector<ZRUnknownOrderWritesFile::Entry> &a,
                 const std::vector<ZRUnknownOrderWritesFile::Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const ZROrderRequest &x = a[i].terms, &y = b[i].terms;
        if (a[i].tradingDay != b[i].tradingDay || x.clientOrderId != y.clientOrderId || x.stockCode != y.stockCode
            || x.marketCode != y.marketCode || x.currency != y.currency || x.applyAccountId != y.applyAccountId
            || x.price != y.price || x.quantity != y.quantity || x.orderId != y.orderId || x.orderType != y.orderType
            || x.direction != y.direction || x.expType != y.expType || x.timeInForce != y.timeInForce)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static const QString folder = zrfuzz::scratchPath(QStringLiteral("unknown-order-writes"));
    const QByteArray bytes = zrfuzz::bytes(data, size);

    const std::optional<ZRUnknownOrderWritesFile::Decoded> decoded = ZRUnknownOrderWritesFile::decode(kUser, bytes);
    if (decoded) {
        ZR_FUZZ_CHECK(decoded->entries.size() <= ZRUnknownOrderWritesFile::kMaxEntries);
        for (const ZRUnknownOrderWritesFile::Entry &e : decoded->entries) {
            ZR_FUZZ_CHECK(!e.terms.clientOrderId.empty() && e.terms.clientOrderId.size() <= 20);
            ZR_FUZZ_CHECK(e.tradingDay.isValid());
            ZR_FUZZ_CHECK(e.terms.stockCode.size() <= 4 * size_t(ZRUnknownOrderWritesFile::kMaxTextLength));
        }
        const QByteArray again = ZRUnknownOrderWritesFile::encode(kUser, decoded->entries);
        const std::optional<ZRUnknownOrderWritesFile::Decoded> back = ZRUnknownOrderWritesFile::decode(kUser, again);
        ZR_FUZZ_CHECK(back && back->skipped == 0 && sameEntries(back->entries, decoded->entries));
        ZR_FUZZ_CHECK(!ZRUnknownOrderWritesFile::decode(kUser + 1, again)); // another user's
    }

    // The same bytes as the user's file, sealed (the first byte even) or as they came.
    const ZRUnknownOrderWritesFile file(folder);
    const QString path = file.pathFor(kUser);
    const bool seal = size > 0 && data[0] % 2 == 0;
    const std::optional<std::string> sealed =
        seal ? ZRSessionVault::instance().seal(bytes.toStdString()) : std::optional<std::string>(bytes.toStdString());
    ZR_FUZZ_CHECK(sealed.has_value());
    QDir().mkpath(folder);
    ZR_FUZZ_CHECK(zrfuzz::writeFile(path, QByteArray::fromStdString(*sealed)));
    const std::vector<ZRUnknownOrderWritesFile::Entry> loaded = file.load(kUser);
    ZR_FUZZ_CHECK(loaded.size() <= ZRUnknownOrderWritesFile::kMaxEntries);
    if (seal && decoded)
        ZR_FUZZ_CHECK(sameEntries(loaded, decoded->entries));

    ZRUnknownOrderWrites book;
    book.setFile(std::make_unique<ZRUnknownOrderWritesFile>(folder));
    book.loadUser(kUser);
    ZROrderRequest request;
    request.stockCode = "00700";
    request.marketCode = "hk";
    request.price = "385.2";
    request.quantity = "100";
    request.clientOrderId = book.clientOrderIdFor(kUser, request);
    ZR_FUZZ_CHECK(!request.clientOrderId.empty());
    zrfuzz::removeKeptAside(folder);
    QFile::remove(path);
    return 0;
}
