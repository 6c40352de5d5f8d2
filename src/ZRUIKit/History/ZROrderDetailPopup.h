#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/Popup/CZRIndependentPopup.h"

struct ZRAccountOrder;
struct ZROrder;
class ZRLabel;
class ZROrderDetailContent;
class ZRScrollArea;

// One order's detail in a window of its own: loading, unavailable, or the
// content of a securities order or a wealth order. A wealth order shows its
// list snapshot at once and is completed by its fetched detail; any later
// show operation drops that answer. Closing hides it; the owner keeps it.
class ZRUIKIT_EXPORT ZROrderDetailPopup : public CZRIndependentPopup
{
    Q_OBJECT
public:
    enum State { kUnavailable = 0, kLoading = 1, kContent = 2 };

    explicit ZROrderDetailPopup(QWidget *parent = nullptr);
    ~ZROrderDetailPopup() override;

    void showLoading();
    void showUnavailable();
    // Resizes the popup to the order where it stands.
    void showOrder(const ZROrder &order);
    void showWealthOrder(const ZRAccountOrder &snapshot);
    void retranslate();
    void applyPopupLayout(QWidget *anchor, int width, int height, ZRPopup::EnZRPositionMode mode);
    void setVisible(bool visible) override;
    // Brings the native window to the widget's geometry while hidden.
    void syncWindowGeometry();

    State state() const { return m_state; }
    // The height last asked of the layout, before it capped it.
    int requestedHeight() const { return m_requestedHeight; }
    ZROrderDetailContent *content() const { return m_content; }
    ZRLabel *messageLabel() const { return m_message; }

private:
    ZROrderDetailContent *m_content = nullptr;
    ZRScrollArea *m_scroll = nullptr;
    ZRLabel *m_message = nullptr;
    State m_state = kUnavailable;
    quint64 m_generation = 0;
    int m_requestedHeight = 0;
};
