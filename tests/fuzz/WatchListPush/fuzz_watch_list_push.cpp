// The watch list's outside input: the exdata of a quote push (message 256)
// read against the subscribed codes, and numbers of any value from the bytes
// turned into row texts. Nothing may crash or hang, every hit must be a
// subscribed code, and the texts stay short.
#include "ZRFuzzSupport.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"

#include <cstdlib>
#include <cstring>

namespace {

template<typename T>
T watchListFuzzNumber(const uint8_t *data, size_t size, size_t index)
{
    T value{};
    const size_t at = index * sizeof(T);
    if (at + sizeof(T) <= size)
        std::memcpy(&value, data + at, sizeof(T));
    return value;
}

void watchListFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static const bool dispatchReady = IZRMessageDispatch::init();
    (void)dispatchReady;
    const QByteArray input = zrfuzz::bytes(data, size);
    const std::string exdata(input.constData(), size_t(input.size()));

    const QSet<QString> subscribed = {QStringLiteral("hk00700"), QStringLiteral("usAAPL")};
    for (const QSet<QString> &codes : {subscribed, QSet<QString>()}) {
        const ZRWatchListRepository::PushHits hits = ZRWatchListRepository::readPush(exdata, codes);
        for (const QString &code : hits.codes)
            watchListFuzzCheck(codes.contains(code));
        watchListFuzzCheck(!hits.quote || hits.readable);
    }
    // Through the message, as the repository receives it.
    ZRWatchListRepository repository;
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(input.constData(), size_t(input.size()));
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);

    // Row texts of numbers of any value.
    const qint64 value = watchListFuzzNumber<qint64>(data, size, 0);
    const int power = watchListFuzzNumber<int>(data, size, 2) % 40;
    const int decimals = watchListFuzzNumber<int>(data, size, 3) % 40;
    watchListFuzzCheck(zrFormatFixedPoint(value, power, decimals).size() < 64);
    for (const ZRWatchListMarket market : {kZRWatchListMarketHk, kZRWatchListMarketUs, kZRWatchListMarketNone})
        watchListFuzzCheck(zrFormatQuotePrice(market, value, power).size() < 64);
    watchListFuzzCheck(zrFormatChangePercent(watchListFuzzNumber<double>(data, size, 0)).size() < 32);
    return 0;
}
