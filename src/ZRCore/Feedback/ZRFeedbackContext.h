#pragma once

#include <QString>

#include <cstdint>

// Where a user-feedback record belongs: the whole application or one window,
// and which login session and which incarnation of that window raised it, so
// that a record arriving after its window closed or its session ended can be
// recognised and dropped.
struct ZRFeedbackContext
{
    int32_t scope = 0;              // 0 window, 1 application
    QString window;                 // window identifier; empty for application scope
    uint64_t windowGeneration = 0;  // incarnation of that window; 0 for application scope
    uint64_t sessionGeneration = 0; // login-session generation when the context was made
    QString operation;              // the operation that raised the record
};
