/*
 * Measures the running client from inside by watching paint events across the application. The
 * constructor reads the mode and installs the event filter; the filter waits for the first paint
 * that counts, sets m_stamped and queues the stamping step. That step removes the filter, prints
 * the time and either quits or, in repaint mode, starts a timer that paints frames until the asked
 * time is over. Everything hangs on the event loop, because each step hands over to the next
 * through a timer.
 */
#include "Keystone/ZRBenchProbe.h"

#include "Keystone/ZRDemoOptionValue.h"
#include "Keystone/ZRKeystoneQuotePage.h"
#include "Keystone/ZRMainWindow.h"
#include "ZRStdUI/StdUI/ZRNavList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr char kProbeOption[] = "--probe=";
constexpr char kProbeSizeOption[] = "--probe-size=";

qint64 probeNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void probeLine(const QByteArray &line)
{
    std::fprintf(stdout, "zr-probe %s\n", line.constData());
    // Flushed line by line, since a piped stdout is buffered in blocks and a repaint run goes on
    // long after its first line.
    std::fflush(stdout);
}

} // namespace

ZRBenchProbe::ZRBenchProbe(const QStringList &arguments, ZRMainWindow *window)
    : m_window(window)
{
    const QString mode = zrDemoOptionValue(arguments, kProbeOption);
    if (mode.isEmpty() || !window)
        return;
    m_firstWindowOnly = mode == QLatin1String("first-window");
    // An unknown mode also enters this branch and fails below, because both flags stay false. For
    // example, "repaint:500:2000" waits 500 ms and paints for 2000 ms, while "repaint:500:0" is
    // refused.
    if (mode != QLatin1String("first-quote") && !m_firstWindowOnly) {
        const QStringList parts = mode.split(QLatin1Char(':'));
        bool afterOk = false;
        bool forOk = false;
        if (parts.size() == 3 && parts[0] == QLatin1String("repaint")) {
            m_repaintAfterMs = parts[1].toInt(&afterOk);
            m_repaintForMs = parts[2].toInt(&forOk);
        }
        if (!afterOk || !forOk || m_repaintAfterMs < 0 || m_repaintForMs <= 0) {
            std::fprintf(stderr, "[Keystone] --probe takes first-window, first-quote or repaint:<after ms>:<for ms>\n");
            // Queued, because QCoreApplication::exit does nothing before the event loop runs. The
            // probe stays inactive and installs no filter.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
            return;
        }
    }
    m_active = true;
    // Only two positive numbers change the size: "1280x800" resizes, while "1280" or "0x800"
    // leaves the window as it is.
    const QStringList size = zrDemoOptionValue(arguments, kProbeSizeOption).split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        window->resize(size[0].toInt(), size[1].toInt());
    if (!m_firstWindowOnly)
        window->navList()->setCurrentIndex(ZRMainWindow::kQuotePageIndex);
    // Application-wide: the page's paints go to its child widgets, not to the window.
    qApp->installEventFilter(this);
}

ZRBenchProbe::~ZRBenchProbe()
{
    if (m_active)
        qApp->removeEventFilter(this);
}

bool ZRBenchProbe::eventFilter(QObject *watched, QEvent *event)
{
    // Every path returns false, so the filter only observes and each event still reaches its
    // receiver.
    if (m_stamped || !m_window)
        return false;
    if (m_firstWindowOnly) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            m_stamped = true;
            // Stamped once the window's first frame is painted.
            QTimer::singleShot(0, this, &ZRBenchProbe::onFirstWindowPainted);
        }
        return false;
    }
    if (event->type() == QEvent::Paint && !m_checkedThisPass) {
        QWidget *page = m_window->pages()->widget(ZRMainWindow::kQuotePageIndex);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (page && widget && (widget == page || page->isAncestorOf(widget))) {
            // One window update paints within one pass of the event loop.
            m_checkedThisPass = true;
            // Runs in a later pass of the event loop and so lets the next update be checked again.
            // Without it a page first painted without quotes would never be looked at a second
            // time.
            QTimer::singleShot(0, this, [this] { m_checkedThisPass = false; });
            if (ZRKeystoneQuotePage::showsQuotes(page)) {
                // The filter sees the event before the widget handles it, so nothing is painted
                // yet here. Setting the flag now keeps the other paints of this update from
                // queuing a second stamp.
                m_stamped = true;
                // Stamped once this update's painting is done.
                QTimer::singleShot(0, this, &ZRBenchProbe::onFirstQuotePainted);
            }
        }
    }
    return false;
}

bool ZRBenchProbe::stampPainted(const char *kind)
{
    qApp->removeEventFilter(this);
    if (!m_window)
        return false;
    probeLine(QByteArray(kind) + ' ' + QByteArray::number(probeNowNs()) + ' ' + QByteArray::number(m_window->width())
              + 'x' + QByteArray::number(m_window->height()));
    return true;
}

void ZRBenchProbe::onFirstWindowPainted()
{
    if (stampPainted("first-window"))
        QCoreApplication::exit(0);
}

void ZRBenchProbe::onFirstQuotePainted()
{
    if (!stampPainted("first-quote"))
        return;
    // Still -1 in first-quote mode; a repaint mode with 0 ms is valid and goes on to the repaints.
    if (m_repaintAfterMs < 0)
        QCoreApplication::exit(0);
    else
        QTimer::singleShot(m_repaintAfterMs, this, &ZRBenchProbe::startRepaints);
}

void ZRBenchProbe::startRepaints()
{
    m_repaintTimer = new QTimer(this);
    // Zero interval: one frame per pass of the event loop, which reads the pushes in between.
    m_repaintTimer->setInterval(0);
    connect(m_repaintTimer, &QTimer::timeout, this, &ZRBenchProbe::repaintOnce);
    m_frames = 0;
    m_repaintClock.start();
    m_repaintTimer->start();
}

void ZRBenchProbe::repaintOnce()
{
    if (!m_window) {
        m_repaintTimer->stop();
        return;
    }
    // repaint() paints before it returns, unlike update(), which would merge requests, so each
    // count stands for a finished frame. The time is checked afterwards: at least one frame is
    // painted, and the last may overrun. With 1000 ms asked and 16 ms a frame, frame 62 ends at
    // 992 and frame 63 at 1008, which stops the run.
    m_window->repaint();
    ++m_frames;
    if (m_repaintClock.elapsed() < m_repaintForMs)
        return;
    m_repaintTimer->stop();
    // Reports the time that really passed, not the time asked for, so that frames divided by
    // milliseconds gives the true rate.
    probeLine("repaint " + QByteArray::number(m_frames) + ' ' + QByteArray::number(m_repaintClock.elapsed()) + ' '
              + QByteArray::number(watchListRows()));
    QCoreApplication::exit(0);
}

int ZRBenchProbe::watchListRows() const
{
    const QWidget *page = m_window->pages()->widget(ZRMainWindow::kQuotePageIndex);
    int rows = 0;
    if (!page)
        return rows;
    // The largest row count among the visible tables: with visible tables of 12 and 30 rows and a
    // hidden one of 80, the result is 30.
    for (const QTableView *table : page->findChildren<QTableView *>())
        if (table->isVisible() && table->model())
            rows = std::max(rows, table->model()->rowCount());
    return rows;
}
