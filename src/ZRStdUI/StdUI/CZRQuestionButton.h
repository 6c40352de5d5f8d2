#pragma once

#include "ZRStdUI/StdUI/ZRPopupPillButton.h"

// The painted button of the question and notification popups: a filled
// primary or an outlined secondary pill with the body font, 28 high, and a
// focus ring.
class ZRSTDUI_EXPORT CZRQuestionButton : public ZRPopupPillButton
{
    Q_OBJECT

public:
    explicit CZRQuestionButton(bool primary, QWidget *parent = nullptr);
    ~CZRQuestionButton() override;
};
