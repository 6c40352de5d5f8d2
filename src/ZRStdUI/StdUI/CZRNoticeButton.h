#pragma once

#include "ZRStdUI/StdUI/ZRButton.h"

// The painted button of the notice popup: a filled primary or a framed
// secondary pill with the body font, 28 high; no focus ring.
class ZRSTDUI_EXPORT CZRNoticeButton : public ZRButton
{
    Q_OBJECT

public:
    explicit CZRNoticeButton(bool primary, QWidget *parent = nullptr);
    ~CZRNoticeButton() override;

    bool isPrimary() const { return m_primary; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const bool m_primary;
};
