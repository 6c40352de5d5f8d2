#pragma once

#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

// The trading-password field. Unlike other line edits it keeps the focus it
// gets when its popup window is activated, so the user can type at once.
class ZRUIKIT_EXPORT CZRTradePasswordEdit : public ZRLineEdit
{
    Q_OBJECT
public:
    explicit CZRTradePasswordEdit(QWidget *parent = nullptr);
    ~CZRTradePasswordEdit() override;

    // Overwrites the typed text where the field holds it, then empties the
    // field: the buffer goes back to the heap without the password in it.
    void wipe();

protected:
    void focusInEvent(QFocusEvent *event) override;
};
