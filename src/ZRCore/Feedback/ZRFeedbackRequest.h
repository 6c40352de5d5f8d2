#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// How a toast presents a record: 1 with a check mark, the others with a
// warning mark, each level in its own colour.
enum EnZRFeedbackLevel : int32_t {
    kZRFeedbackInfo = 0,
    kZRFeedbackSuccess = 1,
    kZRFeedbackWarning = 2,
    kZRFeedbackError = 3,
};

// A user-feedback record: the fields of ZRFeedbackContext, then what to show.
struct ZRFeedbackRequest
{
    int32_t scope = 0;
    QString window;
    uint64_t windowGeneration = 0;
    uint64_t sessionGeneration = 0;
    QString operation;

    EnZRFeedbackLevel level = kZRFeedbackInfo;
    uint32_t key = 0;      // language text id; 0 when text is given instead
    QStringList arguments; // values for the text's placeholders
    QString text;          // literal text, used when key is 0
    QString dedupe;        // repeated records with this key are the same notice
    int64_t createdAt = 0; // CZRUserFeedback::now() when posted
};
