#pragma once

#include <QtGlobal>

// What opening a message-centre push does. A value outside the named ones
// opens nothing.
enum class EnZRMcOpenAction : qint32 {
    None = 0,       // nothing to open
    WebAddress = 1, // an http or https address
    AppLink = 2,    // a link of the client's own scheme "zorathquill://"
};
