#pragma once

#include "ZRStdUI/StdUI/ZRTableRow.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QImage>
#include <QList>

// The quote-like rows of the table performance demo. Every call with the same
// count yields the same rows (fixed seed); safe on any thread.
namespace ZRPerfDemoRowGenerator {

ZRSTDUI_EXPORT QList<ZRTableRow> generate(int count);
// The eight shared thumbnails, drawn once per process.
ZRSTDUI_EXPORT const QList<QImage> &thumbnails();

} // namespace ZRPerfDemoRowGenerator
