#pragma once

// Shared pieces of the fuzz targets: the application some readers need, and a
// check that stops the run with a message when a reader breaks its promise.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace zrfuzz {

// Creates the offscreen QApplication and a private data home once; readers
// that use Qt's GUI types or the data home call it first.
void ensureApp();

// A path in the process's private scratch folder (the data home).
QString scratchPath(const QString &name);
// Replaces the file's content; false when it cannot be written.
bool writeFile(const QString &path, const QByteArray &data);
// Removes the copies of unreadable stores kept aside in the folder, which
// would pile up over a run.
void removeKeptAside(const QString &folder);

// The input as Qt bytes, without a copy.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// What a reader must make of a JSON number that becomes an int64, restated
// for the checks: truncated toward zero, held at the ends of the range beyond
// them, 0 for NaN and infinities.
qint64 expectedWhole(double value);

[[noreturn]] void fail(const char *file, int line, const char *what);

} // namespace zrfuzz

// A promise of the reader under test (round trip, bound, safe name ...).
#define ZR_FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            ::zrfuzz::fail(__FILE__, __LINE__, #cond); \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
