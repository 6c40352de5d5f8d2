#pragma once

// Shared pieces of the fuzz targets: the application some readers need, and a
// check that stops the run with a message when a reader breaks its promise.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace zrfuzz {

// Creates the offscreen QApplication and a private data home once; readers
// that use Qt's GUI types or the data home call it first.
void ensureApp();

// The input as Qt bytes, without a copy.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

[[noreturn]] void fail(const char *file, int line, const char *what);

} // namespace zrfuzz

// A promise of the reader under test (round trip, bound, safe name ...).
#define ZR_FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            ::zrfuzz::fail(__FILE__, __LINE__, #cond); \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
