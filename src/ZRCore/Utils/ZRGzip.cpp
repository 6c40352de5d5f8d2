#include "ZRCore/Utils/ZRGzip.h"

#include <zlib.h>

#include <limits>

namespace ZRGzip {

std::string compress(const std::string &data)
{
    // zlib takes the input length as a 32-bit count.
    if (data.empty() || data.size() > std::numeric_limits<uInt>::max())
        return {};

    z_stream stream{};
    // Window bits 15 + 16: a gzip header and trailer instead of the zlib ones.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};

    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());

    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof(chunk);
        rc = deflate(&stream, Z_FINISH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            out.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : std::string();
}

} // namespace ZRGzip
