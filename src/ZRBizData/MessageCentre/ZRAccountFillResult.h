#pragma once

// Filling the account placeholder "{{quillId}}" of a notification text.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

struct ZRBIZDATA_EXPORT ZRAccountFillResult {
    QString text; // the filled text
    qint32 replacedCount = 0; // placeholders replaced
    bool hasResidualPlaceholder = false; // the filled text still holds "{{"
};

// Replaces every "{{quillId}}" with the account text. A text that still holds
// a template variable afterwards is returned as well, with one warning logged;
// the caller decides whether to show it.
ZRBIZDATA_EXPORT ZRAccountFillResult zrFillAccountPlaceholder(const QString &templateText, const QString &account);
