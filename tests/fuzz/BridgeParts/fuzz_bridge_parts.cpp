// Requests sent in parts: any sequence of parts, cancels and page changes is
// put together without failing; a complete request is exactly its parts in
// order, anything out of order, of another origin or count is refused and
// forgotten, and one origin never holds more than the upload cap nor more
// than the open requests allowed.
#include "ZRFuzzSupport.h"

#include "ZRWebView/WebView/ZRBridgeParts.h"

#include <map>

namespace {

// What the reassembly should hold for one key.
struct ZRExpected
{
    int origin = 0;
    int count = 0;
    int received = 0;
    QByteArray bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZRBridgeParts parts;
    std::map<int, ZRExpected> model;
    const QUrl origins[] = {QUrl(QStringLiteral("http://127.0.0.1:8080")), QUrl(QStringLiteral("https://evil.test"))};
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const uint8_t op = next();
        const int key = op & 0x07;
        const QString name = QString::number(key);
        if ((op & 0xF8) == 0xF8) {
            parts.discard(name);
            model.erase(key);
            continue;
        }
        if ((op & 0xF8) == 0xF0) {
            parts.clear();
            model.clear();
            continue;
        }
        const int origin = (op >> 3) & 1;
        const int count = int(next() % 7);     // 0 is no count at all
        const int index = int(next() % 8) - 1; // -1, and past the count, are wrong
        const size_t length = next();
        // Small pieces taken from the input, or large ones that reach the cap.
        QByteArray bytes;
        if ((op & 0x60) == 0x60) {
            bytes = QByteArray((qsizetype(9) << 20) | (qsizetype(length) << 12), 'b');
        } else {
            const size_t taken = std::min(length, size - at);
            bytes = QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(taken));
            at += taken;
        }

        const ZRBridgeParts::Result result = parts.add(name, origins[origin], index, count, bytes);
        const auto found = model.find(key);
        switch (result.outcome) {
        case ZRBridgeParts::Outcome::Stored:
            ZR_FUZZ_CHECK(index < count - 1);
            if (found == model.end()) {
                ZR_FUZZ_CHECK(index == 0);
                model[key] = ZRExpected{origin, count, 1, bytes};
            } else {
                ZR_FUZZ_CHECK(found->second.origin == origin && found->second.count == count
                              && found->second.received == index);
                found->second.bytes += bytes;
                ++found->second.received;
            }
            break;
        case ZRBridgeParts::Outcome::Complete: {
            ZR_FUZZ_CHECK(index == count - 1);
            const QByteArray whole = found == model.end() ? bytes : found->second.bytes + bytes;
            ZR_FUZZ_CHECK(found == model.end() ? index == 0 : found->second.received == index);
            ZR_FUZZ_CHECK(result.request == whole);
            ZR_FUZZ_CHECK(result.request.size() <= ZRBridgeParts::kMaxRequestBytes);
            if (found != model.end())
                model.erase(found);
            break;
        }
        case ZRBridgeParts::Outcome::Refused:
            ZR_FUZZ_CHECK(!result.refusal.isEmpty());
            if (found != model.end())
                model.erase(found);
            break;
        }
        for (int of = 0; of < 2; ++of) {
            qint64 held = 0;
            int open = 0;
            for (const auto &entry : model) {
                if (entry.second.origin != of)
                    continue;
                held += entry.second.bytes.size();
                ++open;
            }
            ZR_FUZZ_CHECK(parts.bufferedBytes(origins[of]) == held);
            ZR_FUZZ_CHECK(held <= ZRBridgeParts::kMaxRequestBytes);
            ZR_FUZZ_CHECK(parts.openRequests(origins[of]) == open);
            ZR_FUZZ_CHECK(open <= ZRBridgeParts::kMaxOpen);
        }
    }
    return 0;
}
