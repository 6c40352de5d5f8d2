#pragma once

// The brief model's texts in tests: every plain id reads "文<id>"; the
// texts with placeholders keep them, so a test sees both the id and what
// was put in.
#include <QString>

namespace zrbrieftest {

// "文<id>".
QString textOf(unsigned id);

} // namespace zrbrieftest
