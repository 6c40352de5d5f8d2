#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QImage>
#include <QWidget>

class QPainter;

// The painted background layer of the main window: the page colour under a
// soft radial light (a glow at the top centre in the dark skin, a sheen in
// the light one). The layer is kept as an image in device pixels, painted
// once per size, pixel ratio and skin, so that others can sample it. The
// widget's first frame is painted straight, without the image: allocating a
// window-sized image would hold the window's first appearance back; the next
// paint makes it. Transparent for the mouse.
class ZRSTDUI_EXPORT ZRWindowBackdrop : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWindowBackdrop(QWidget *parent = nullptr);
    ~ZRWindowBackdrop() override;

    // "ct-block-page" in the dark skin, "ct-block-frame" otherwise.
    static QString baseColorToken();
    // The backdrop under rect (widget coordinates); null outside the widget.
    QImage captureBackdrop(const QRect &rect) const;
    // Invalid outside the widget or on an empty one.
    QColor colorAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const QImage &layer() const;
    void paintBackdrop(QPainter &painter) const;
    void invalidateCache();

    mutable ZRTokenColor m_baseColor;
    mutable QImage m_layer;
    bool m_painted = false;
};

// A window's restored geometry: 80 % of the available area, at least the
// minimum size, at most the area, centred. Null for an invalid area.
ZRSTDUI_EXPORT QRect zrNormalWindowRect(const QRect &available, const QSize &minimumSize);
// The 80 % rectangle for a window that would be restored to (almost) the
// whole available area; otherwise the current rectangle.
ZRSTDUI_EXPORT QRect zrRestoreTargetRect(const QRect &current, const QRect &available, const QSize &minimumSize);
