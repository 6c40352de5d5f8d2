#pragma once

// The texts to show for a kick-out notice.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

struct ZRBIZDATA_EXPORT ZRKickNoticeText {
    QString title;
    QString summary;
    bool hasServerTitle = false; // the notice's own title was used
    bool hasServerSummary = false; // the notice's own summary was used
};
