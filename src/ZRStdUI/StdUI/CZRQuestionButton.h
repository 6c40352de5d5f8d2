#pragma once

#include "ZRStdUI/StdUI/ZRButton.h"

// The painted button of the question and notification popups: a filled
// primary or an outlined secondary pill with the body font, 28 high.
class ZRSTDUI_EXPORT CZRQuestionButton : public ZRButton
{
    Q_OBJECT

public:
    explicit CZRQuestionButton(bool primary, QWidget *parent = nullptr);
    ~CZRQuestionButton() override;

    bool isPrimary() const { return m_primary; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const bool m_primary;
};
