#pragma once

#include "ZRStdUI/StdUI/ZRScrollArea.h"

class ZRScrollBar;

// A scroll area whose vertical bar floats over the right edge of the content
// instead of taking room beside it; it follows the inner bar both ways.
class ZRSTDUI_EXPORT ZROverlayScrollView : public ZRScrollArea
{
    Q_OBJECT
public:
    explicit ZROverlayScrollView(QWidget *parent = nullptr);

    ZRScrollBar *overlayBar() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void sync();

    ZRScrollBar *m_overlayBar = nullptr;
    bool m_syncing = false;
};
