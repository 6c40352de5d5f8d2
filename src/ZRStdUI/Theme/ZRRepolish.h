#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

class QWidget;

// Makes the style sheet's rules follow a property or object name of the
// widget that its selectors read. A widget not polished yet reads them at
// its first polish, so it is left to that one: polishing it now as well
// would only be done again before it is shown.
ZRSTDUI_EXPORT void zrRepolish(QWidget *widget);
