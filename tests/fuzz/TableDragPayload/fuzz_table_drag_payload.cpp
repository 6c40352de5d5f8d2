// Row-drag payload reader: any bytes give -1 or the first whole integer, and a
// payload written by the model reads back its first row.
#include "ZRFuzzSupport.h"

#include "ZRStdUI/StdUI/ZRTableModel.h"

#include <QDataStream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QByteArray bytes = zrfuzz::bytes(data, size);
    const int row = ZRTableModel::firstEncodedRow(bytes);
    if (bytes.size() < 4) {
        ZR_FUZZ_CHECK(row == -1);
    } else {
        QDataStream stream(bytes);
        qint32 first = 0;
        stream >> first;
        ZR_FUZZ_CHECK(row == first);
    }
    return 0;
}
