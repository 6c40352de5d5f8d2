#pragma once

// The text a language id shows in the numbered pack of these tests.

#include <QString>

namespace zrtest {

inline QString numbered(unsigned int id)
{
    return QStringLiteral("文%1").arg(id);
}

} // namespace zrtest
