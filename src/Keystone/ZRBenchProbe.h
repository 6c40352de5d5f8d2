#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QTimer;
class ZRMainWindow;

// The benchmarks' window on the running client (bench/Keystone), inert
// unless one of its options is given. Lines go to standard output; times are
// nanoseconds of the monotonic clock (std::chrono::steady_clock), the clock
// the benchmark reads when it starts the process.
//
//   --probe=first-window     prints "zr-probe first-window <ns> <width>x<height>"
//                            once the window's first frame is painted (on
//                            the page it starts with) and quits with status 0
//   --probe=first-quote      opens the quote page, prints
//                            "zr-probe first-quote <ns> <width>x<height>"
//                            once the page has painted with quotes shown
//                            (watch-list rows, chart bars, the brief's
//                            price) and quits with status 0
//   --probe=repaint:A:F      prints the same line without quitting; A ms
//                            later repaints the whole window back to back
//                            for F ms (the event loop still taking pushes
//                            between frames), prints
//                            "zr-probe repaint <frames> <ms> <rows>" (rows:
//                            the watch list's) and quits with status 0
//   --probe-size=WxH         the window's size (the anchor takes the same)
class KEYSTONE_EXPORT ZRBenchProbe : public QObject
{
    Q_OBJECT
public:
    // Call before the window is shown.
    ZRBenchProbe(const QStringList &arguments, ZRMainWindow *window);
    ~ZRBenchProbe() override;

    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Prints the line "<kind> <ns> <w>x<h>" and stops watching paints; false once the window is gone.
    bool stampPainted(const char *kind);
    void onFirstWindowPainted();
    void onFirstQuotePainted();
    void startRepaints();
    void repaintOnce();
    int watchListRows() const;

    QPointer<ZRMainWindow> m_window;
    bool m_active = false;
    // The page is checked once per pass of the event loop; painting changes no data.
    bool m_checkedThisPass = false;
    bool m_firstWindowOnly = false;
    bool m_stamped = false; // the first quote (or window) seen painted
    int m_repaintAfterMs = -1; // -1: quit at the first quote
    int m_repaintForMs = 0;
    int m_frames = 0;
    QElapsedTimer m_repaintClock;
    QTimer *m_repaintTimer = nullptr;
};
