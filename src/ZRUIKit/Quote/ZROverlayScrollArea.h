#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QScrollArea>

class ZRAutoHideScrollBar;

// A scroll area whose content runs under its vertical bar instead of
// narrowing, exactly while there is something to scroll (the viewport's
// right margin is minus the bar's width then, 0 otherwise); the bar rests in
// its idle look until touched (ZRAutoHideScrollBar). Widget resizable, no
// horizontal bar.
class ZRUIKIT_EXPORT ZROverlayScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ZROverlayScrollArea(QWidget *parent = nullptr);
    ~ZROverlayScrollArea() override;

    // Wakes the bar as a hover would.
    void revealScrollBar();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncOverlayMargin();

    ZRAutoHideScrollBar *m_autoHide;
};
