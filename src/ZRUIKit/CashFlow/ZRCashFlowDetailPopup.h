#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/Popup/CZRIndependentPopup.h"

struct ZRCashFlowItem;
class ZRCashFlowDetailContent;

// The detail of one cash movement in a small window of its own with a close
// button. Closing hides it; its owner shows it again for the next movement.
class ZRUIKIT_EXPORT ZRCashFlowDetailPopup : public CZRIndependentPopup
{
    Q_OBJECT
public:
    explicit ZRCashFlowDetailPopup(QWidget *parent = nullptr);
    ~ZRCashFlowDetailPopup() override;

    void setItem(const ZRCashFlowItem &row);
    ZRCashFlowDetailContent *content() const { return m_content; }

private:
    ZRCashFlowDetailContent *m_content = nullptr;
};

// The popup's height, its header included.
ZRUIKIT_EXPORT int zrCashFlowDetailPopupHeight();
