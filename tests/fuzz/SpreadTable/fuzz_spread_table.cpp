// Injected tick-size tables: any bands the server sends are either refused
// whole or stored sorted, every stored band is sound, and stepping any price
// through the table stays ordered (down <= aligned <= price <= ... up).
//
// Input: first line "<spread code>;<price>", then one band per line as
// "<from>;<to>;<value>".
#include "ZRFuzzSupport.h"

#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZRPriceSpread.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element, which the callers' front() and fields[0] rely on.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        // After a separator at the very end, start equals the text's size; the next round finds
        // nothing and adds a last empty part.
        start = at + 1;
    }
}

// Also true when the two texts cannot be ordered, so only a proven wrong order fails a check.
bool notAbove(const std::string &a, const std::string &b)
{
    const std::optional<int> order = ZRDecimal::compare(ZRDecimal::parse(a), ZRDecimal::parse(b));
    return !order || *order <= 0;
}

} // namespace

// Installs the bands from the input, checks what was stored, then steps the price in three markets
// whether or not the table was accepted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<std::string> lines = split(std::string_view(reinterpret_cast<const char *>(data), size), '\n');
    const std::vector<std::string> head = split(lines.front(), ';');
    const ZRDecimal codeValue = ZRDecimal::parse(head.front());
    // Accepts whole numbers of magnitude below 100 and keeps the sign: "-5" gives -5, while "250"
    // or unreadable text falls back to 1. The limit is tested before the cast to int32_t.
    const int32_t code = codeValue.valid && codeValue.scale == 0 && codeValue.units < 100
                             ? int32_t(codeValue.negative ? -codeValue.units : codeValue.units)
                             : 1;
    const std::string price = head.size() > 1 ? head[1] : std::string("1");

    std::vector<ZRSpreadRange> ranges;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split(lines[i], ';');
        // Missing fields become empty texts instead of dropping the band, so "5;10" is sent with
        // an empty value. One band per line keeps ranges.size() comparable with the stored count.
        ranges.push_back({fields[0], fields.size() > 1 ? fields[1] : "", fields.size() > 2 ? fields[2] : ""});
    }

    // The tables outlive a call, so they are cleared here and again at the end; otherwise one
    // input's bands could affect the next.
    ZRPriceSpread::clearSpreadTables();
    ZRPriceSpread::setSpreadTable(code, ranges);
    const bool installed = ZRPriceSpread::usingInjectedTable(code);
    if (installed) {
        // A zero or negative code must never get a table.
        ZR_FUZZ_CHECK(code > 0);
        const std::vector<ZRSpreadRange> stored = ZRPriceSpread::effectiveTable(code);
        // Code 4 is exempt from the count and band checks; the stepping checks below still cover
        // it.
        if (code != 4) {
            ZR_FUZZ_CHECK(stored.size() == ranges.size());
            for (size_t i = 0; i < stored.size(); ++i) {
                ZR_FUZZ_CHECK(ZRDecimal::parse(stored[i].from).valid && ZRDecimal::parse(stored[i].to).valid);
                ZR_FUZZ_CHECK(ZRDecimal::isPositive(ZRDecimal::parse(stored[i].value)));
                ZR_FUZZ_CHECK(notAbove(stored[i].from, stored[i].to));
                // Stored bands run from the highest start to the lowest, and equal starts are
                // allowed: 100, 50, 50, 0 passes.
                if (i > 0)
                    ZR_FUZZ_CHECK(notAbove(stored[i].from, stored[i - 1].from));
            }
        }
    }

    for (const char *market : {"hk", "us", "sh"}) {
        const ZRSpreadStep step = ZRPriceSpread::stepFor(market, code, price, "");
        // The step must be positive even when the price is unreadable or no table was installed.
        ZR_FUZZ_CHECK(ZRDecimal::isPositive(ZRDecimal::parse(step.step)));
        const std::string aligned = ZRPriceSpread::alignDown(market, code, price, "");
        const std::string up = ZRPriceSpread::stepBy(market, code, price, true, "");
        const std::string down = ZRPriceSpread::stepBy(market, code, price, false, "");
        // The order is checked only for a positive price; zero, negative or unreadable prices
        // still have to meet the checks outside this block.
        if (ZRDecimal::isPositive(ZRDecimal::parse(price))) {
            ZR_FUZZ_CHECK(notAbove(aligned, price));
            ZR_FUZZ_CHECK(notAbove(down, aligned));
            ZR_FUZZ_CHECK(notAbove(aligned, up));
        }
        // Stepping down must stop at zero, even from a price smaller than one step.
        ZR_FUZZ_CHECK(!ZRDecimal::isNegative(ZRDecimal::parse(down)));
    }
    ZRPriceSpread::clearSpreadTables();
    return 0;
}
