#pragma once

#include "ZRUIKit/Quote/ZRWatchListRowStyle.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class QPainter;
class QTimer;

// The painted background of one watch-list line: hover, selection and pinned
// backgrounds, the selection border, the compact layout's separator and a
// short green flash when the line's price changed. It has no content and
// lets the mouse through; the watch-list table lays one under each visible
// line. A host that paints text of its own on the lines paints the fills
// itself, under that text (paintFill), and leaves the widget the border and
// the separator. Mode 1 is the compact layout (32 pixels), any other the
// standard one (48); state bit 0 is hover, bit 1 the selected line. Main
// thread only.
class ZRUIKIT_EXPORT ZRWatchListRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFlashTickMs = 16;
    static constexpr int kFlashDurationMs = 200;

    explicit ZRWatchListRow(QWidget *parent = nullptr);
    ~ZRWatchListRow() override;

    static int heightForMode(int mode);
    // The colours of a line, as the widget and a host painting its fills use them.
    static ZRWatchListRowStyle resolveRowStyle(int mode, int state, bool pinned, bool flashing, double flashProgress);
    // The style's fills (base, then overlay) in its rounded shape inside `line`.
    static void paintFill(QPainter &painter, const QRect &line, const ZRWatchListRowStyle &style);

    void setMode(int mode);
    void setState(int state);
    void setPinned(bool pinned);
    void setRowSeparatorVisible(bool visible);
    void setHostPaintsRowBackground(bool hostPaints);
    int mode() const { return m_mode; }
    int state() const { return m_state; }
    bool pinned() const { return m_pinned; }
    bool rowSeparatorVisible() const { return m_rowSeparatorVisible; }
    bool hostPaintsRowBackground() const { return m_hostPaintsRowBackground; }
    bool flashing() const { return m_flashing; }
    // 0 at the flash's start, 1 once it is over.
    double flashProgress() const { return m_flashProgress; }

    // A flash of about 200 ms fading out, unless the price-flash preference
    // is off or a flash runs; ended early by stopFlash or the preference
    // turning off (message 16).
    void startFlash();
    void stopFlash();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void advanceFlash();

    int m_mode = 0;
    int m_state = 0;
    bool m_pinned = false;
    bool m_hostPaintsRowBackground = false;
    bool m_rowSeparatorVisible = false;
    double m_flashProgress = 1.0;
    bool m_flashing = false;
    int m_flashElapsedMs = 0;
    QTimer *m_flashTimer = nullptr;
};
