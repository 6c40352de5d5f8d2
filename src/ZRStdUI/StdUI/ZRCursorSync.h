#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <memory>

class IZRNativeCursor;

// Keeps the platform cursor in step with the cursor shape of the widget under
// the pointer when the pointer passes into another top-level window and when
// a window is shown or hidden. Setting ZR_CURSOR_SYNC_TRACE to a non-zero
// number logs the skipped and settled cases too.
namespace zrcursor {

// Once per process, after the QApplication exists; a later call does nothing.
ZRSTDUI_EXPORT void install();
// Replaces the platform backend (tests install a fake one). Main thread.
ZRSTDUI_EXPORT void setNativeCursor(std::unique_ptr<IZRNativeCursor> backend);

} // namespace zrcursor
