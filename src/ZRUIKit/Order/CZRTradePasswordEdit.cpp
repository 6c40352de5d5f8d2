#include "ZRUIKit/Order/CZRTradePasswordEdit.h"

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"

CZRTradePasswordEdit::CZRTradePasswordEdit(QWidget *parent)
    : ZRLineEdit(parent)
{
    setTextMargins(-2, 0, -2, 0);
}

CZRTradePasswordEdit::~CZRTradePasswordEdit()
{
    wipe();
}

void CZRTradePasswordEdit::wipe()
{
    {
        // text() shares the field's own buffer (and the layout's, when the
        // text is shown): it is overwritten in place, never copied. A buffer
        // of static data holds no typed text.
        QString typed = text();
        QString::DataPointer &buffer = typed.data_ptr();
        if (buffer.isMutable())
            zrCleanse(buffer.data(), size_t(buffer.size) * sizeof(char16_t));
    }
    clear();
}

void CZRTradePasswordEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
}
