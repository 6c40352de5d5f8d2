#pragma once

#include <QColor>

// The four state colours of one icon colour token. Each stays invalid unless
// the skin's table sets it. Shared read-only by everyone who asked for it.
struct ZRSvgColors
{
    QColor normal;
    QColor hover;
    QColor active;
    QColor disabled;
};
