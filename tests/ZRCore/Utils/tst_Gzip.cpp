/*
 * Compresses strings with ZRGzip and inflates them again with zlib, so the output is judged by an
 * independent reader and has to match the input byte for byte.
 */
#include "ZRCore/Utils/ZRGzip.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// Inflates a gzip stream with zlib itself; nullopt when it is not one.
std::optional<std::string> gunzip(const std::string &gz)
{
    z_stream s{};
    // Adding 16 to the window bits makes zlib accept gzip framing only, so a raw or zlib-wrapped
    // stream ends as nullopt.
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.data()));
    s.avail_in = uInt(gz.size());
    std::string out;
    char buf[4096];
    int rc = Z_OK;
    // A truncated stream leaves inflate() without progress; its Z_BUF_ERROR then ends the loop.
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef *>(buf);
        s.avail_out = sizeof(buf);
        rc = inflate(&s, Z_NO_FLUSH);
        out.append(buf, sizeof(buf) - s.avail_out);
    }
    inflateEnd(&s);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

TEST(Gzip, EmptyInputGivesEmptyOutput)
{
    EXPECT_EQ(ZRGzip::compress(""), "");
}

TEST(Gzip, RoundTripsThroughZlib)
{
    std::mt19937 rng(7);
    std::string random(100000, '\0');
    for (char &c : random)
        c = char(rng());
    // The explicit length 3 keeps the leading zero byte; built from the pointer alone, that string
    // would be empty.
    const std::string inputs[] = {"abc", std::string(200000, 'x') + "end", random, std::string("\0\x01\xff", 3)};
    for (const std::string &input : inputs) {
        const std::string gz = ZRGzip::compress(input);
        ASSERT_GE(gz.size(), 18u);
        EXPECT_EQ(uint8_t(gz[0]), 0x1f);
        EXPECT_EQ(uint8_t(gz[1]), 0x8b);
        EXPECT_EQ(gunzip(gz), input) << input.size();
    }
}
