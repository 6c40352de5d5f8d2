#include "ZRUIKit/Order/CZRTradePasswordEdit.h"

CZRTradePasswordEdit::CZRTradePasswordEdit(QWidget *parent)
    : ZRLineEdit(parent)
{
    setTextMargins(-2, 0, -2, 0);
}

CZRTradePasswordEdit::~CZRTradePasswordEdit() = default;

void CZRTradePasswordEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
}
