#pragma once

#include "ZRStdUI/StdUI/ZRPopupPillButton.h"

// The painted button of the notice popup: a filled primary or a framed
// secondary pill with the body font, 28 high; no focus ring.
class ZRSTDUI_EXPORT CZRNoticeButton : public ZRPopupPillButton
{
    Q_OBJECT

public:
    explicit CZRNoticeButton(bool primary, QWidget *parent = nullptr);
    ~CZRNoticeButton() override;
};
