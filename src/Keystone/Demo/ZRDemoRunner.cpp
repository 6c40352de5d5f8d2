/*
 * Runs one demo and, for screenshots, walks it as a timer-driven state machine. enterStep enters a
 * state and starts the poll timer, poll waits until the state is reached or its time is up, and
 * capture saves the picture and calls enterStep for the next one. One counter, m_step, covers both
 * skins: the first pass over the states is light, the second dark. A missed state or a failed save
 * does not stop the walk but is remembered in m_allReached, which decides the final status.
 */
#include "Keystone/Demo/ZRDemoRunner.h"

#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "Keystone/Demo/ZRMainWindowDemo.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kDemoOption[] = "--demo=";
constexpr char kScreenshotsOption[] = "--screenshots=";
// A comma-separated list of state names: the walk visits only those.
constexpr char kWalkStepsOption[] = "--walk-steps=";
constexpr int kPollMs = 50;
// Lets the last repaints, flashes and animations of a reached state land.
constexpr int kSettleMs = 300;

void demoLine(const QString &text)
{
    std::fprintf(stderr, "[demo] %s\n", text.toUtf8().constData());
}

// A menu, drop-down, tool tip or popup of the demo (not another window of
// the client, such as the main window behind it).
bool isDemoPopup(const QWidget *top, const QWidget *window)
{
    const Qt::WindowType type = top->windowType();
    // These two types count whoever owns them; any other window must have the demo's window
    // somewhere up its parent chain.
    if (type == Qt::Popup || type == Qt::ToolTip)
        return true;
    for (const QWidget *owner = top->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == window)
            return true;
    return false;
}

// The window with its visible popups over it, each at its place on the screen;
// a modal popup over the others, as window systems stack them.
QImage grabWithPopups(QWidget *window)
{
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    QWidgetList tops = QApplication::topLevelWidgets();
    std::stable_partition(tops.begin(), tops.end(), [](const QWidget *top) { return !top->isModal(); });
    for (QWidget *top : tops) {
        if (top == window || !top->isVisible() || !isDemoPopup(top, window))
            continue;
        const QRect area(top->mapToGlobal(QPoint(0, 0)), top->size());
        if (!area.intersects(frame))
            continue;
        const QPixmap pixmap = top->grab();
        // A popup at screen position (500, 300) over a window at (100, 100) is drawn at (400,
        // 200); what hangs over the window's edge is cut off.
        painter.drawPixmap(area.topLeft() - frame.topLeft(), pixmap);
    }
    return image;
}

} // namespace

ZRDemo::State zrDemoState(const char *name, std::function<void()> enter, std::function<bool()> reached)
{
    ZRDemo::State state;
    state.name = QLatin1String(name);
    state.enter = std::move(enter);
    state.reached = std::move(reached);
    return state;
}

std::unique_ptr<ZRDemoRunner> ZRDemoRunner::fromArguments(const QStringList &arguments, QString *error)
{
    const QString name = zrDemoOptionValue(arguments, kDemoOption);
    // No name leaves `error` untouched, which lets the caller tell this case from an unknown name.
    if (name.isEmpty())
        return nullptr;
    std::unique_ptr<ZRDemo> demo = zrCreateDemo(name);
    if (!demo) {
        if (error)
            *error = QStringLiteral("unknown demo \"%1\"; known: %2").arg(name, zrDemoNames().join(QStringLiteral(", ")));
        return nullptr;
    }
    return std::make_unique<ZRDemoRunner>(name, std::move(demo), arguments,
                                          zrDemoOptionValue(arguments, kScreenshotsOption));
}

std::unique_ptr<ZRDemoRunner> ZRDemoRunner::forMainWindow(const QStringList &arguments, ZRMainWindow *window,
                                                          std::function<bool()> switchUser)
{
    const QString dir = zrDemoOptionValue(arguments, kScreenshotsOption);
    if (dir.isEmpty() || !zrDemoOptionValue(arguments, kDemoOption).isEmpty())
        return nullptr;
    return std::make_unique<ZRDemoRunner>(QStringLiteral("client"),
                                          std::make_unique<ZRMainWindowDemo>(window, std::move(switchUser)), arguments,
                                          dir);
}

ZRDemoRunner::ZRDemoRunner(QString name, std::unique_ptr<ZRDemo> demo, QStringList arguments, QString screenshotDir,
                           QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_demo(std::move(demo))
    , m_arguments(std::move(arguments))
    , m_screenshotDir(std::move(screenshotDir))
    , m_skinSwitch([](bool dark) { ZRThemeManager::instance().switchTheme(dark ? kZRThemeBlack : kZRThemeWhite); })
    , m_pollTimer(new QTimer(this))
{
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &ZRDemoRunner::poll);
}

ZRDemoRunner::~ZRDemoRunner()
{
    // The message handlers hold `this`, so they are unbound first. m_window is null if the window
    // was already destroyed, and deleting null does nothing.
    IZRMessageDispatch::unBind(this);
    if (m_demo->ownsWindow())
        delete m_window.data();
}

void ZRDemoRunner::setSkinSwitch(SkinSwitch skinSwitch)
{
    m_skinSwitch = std::move(skinSwitch);
}

void ZRDemoRunner::startAtLoginReady(std::function<bool()> loginPending)
{
    IZRMessageDispatch::bind(kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { start(); }, this);
    IZRMessageDispatch::bind(kZRMsg_LoginFailed, [this, loginPending](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        // Judged once every receiver of the message had it: the host may log in again.
        QTimer::singleShot(0, this, [this, loginPending] {
            // A failed login ends only a screenshot run that has not begun; once m_started is set,
            // a later failure is ignored.
            if (isScreenshotRun() && !m_started && !(loginPending && loginPending())) {
                demoLine(QStringLiteral("login failed; no screenshots"));
                finish(1);
            }
        });
    }, this);
}

void ZRDemoRunner::start()
{
    if (m_started)
        return;
    // Set before the window is made, so a further login-ready message returns at the check above.
    m_started = true;
    m_window = m_demo->createWindow(m_arguments);
    if (!m_window) {
        demoLine(QStringLiteral("%1 made no window").arg(m_name));
        finish(1);
        return;
    }
    if (m_demo->ownsWindow())
        m_window->setWindowTitle(QStringLiteral("Velmora demo: %1").arg(m_name));
    m_window->show();
    if (!isScreenshotRun())
        return;
    if (!QDir().mkpath(m_screenshotDir)) {
        demoLine(QStringLiteral("cannot create %1").arg(m_screenshotDir));
        finish(1);
        return;
    }
    // Taken after createWindow, since a demo's states may hold the window made there, as the
    // history demo's do.
    m_states = walkStates();
    m_step = 0;
    enterStep();
}

QList<ZRDemo::State> ZRDemoRunner::walkStates() const
{
    const QString named = zrDemoOptionValue(m_arguments, kWalkStepsOption);
    const QStringList names = named.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<ZRDemo::State> kept;
    // The demo's own order is kept, whatever order the names come in. Names must match exactly, so
    // "list, detail" keeps list but not detail, whose name would carry the space. When nothing
    // matches, the empty walk ends with status 1.
    for (const ZRDemo::State &state : m_demo->states())
        if (names.isEmpty() ? !state.onRequestOnly : names.contains(state.name))
            kept.append(state);
    return kept;
}

void ZRDemoRunner::enterStep()
{
    const QList<ZRDemo::State> &states = m_states;
    // With 3 states the steps run from 0 to 5: step 4 is the state at index 1 in the dark pass,
    // and step 6 ends the walk.
    if (states.isEmpty() || m_step >= 2 * states.size()) {
        finish(m_allReached && !states.isEmpty() ? 0 : 1);
        return;
    }
    const bool dark = m_step >= states.size();
    const ZRDemo::State &state = states.at(m_step % states.size());
    // The skin changes only at the first state of a pass, before that state is entered.
    if (m_step % states.size() == 0)
        m_skinSwitch(dark);
    if (state.enter)
        state.enter();
    // Counted from after enter(), so time spent inside it does not shorten the wait.
    m_stepDeadline = QDateTime::currentMSecsSinceEpoch() + state.timeoutMs;
    m_stepReached = false;
    m_pollTimer->start();
}

void ZRDemoRunner::poll()
{
    const QList<ZRDemo::State> &states = m_states;
    const ZRDemo::State &state = states.at(m_step % states.size());
    // A state without a check counts as reached at the first poll. The check runs even when the
    // deadline has passed, so a state found reached at a late poll still counts.
    const bool reached = !state.reached || state.reached();
    const bool expired = QDateTime::currentMSecsSinceEpoch() >= m_stepDeadline;
    if (!reached && !expired)
        return;
    // Stopped here so that no further poll falls into the settling time. A state that timed out
    // goes on to capture too, and its picture shows how far it got.
    m_pollTimer->stop();
    m_stepReached = reached;
    if (!reached && state.unmet)
        if (const QString why = state.unmet(); !why.isEmpty())
            std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    QTimer::singleShot(kSettleMs, this, &ZRDemoRunner::capture);
}

void ZRDemoRunner::capture()
{
    const QList<ZRDemo::State> &states = m_states;
    const ZRDemo::State &state = states.at(m_step % states.size());
    const bool dark = m_step >= states.size();
    const QString file = QDir(m_screenshotDir)
                             .filePath(QStringLiteral("%1-%2-%3.png")
                                           .arg(m_name, state.name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    // The window can be closed during the walk; then there is nothing left to grab and the run
    // ends early.
    if (!m_window) {
        demoLine(QStringLiteral("the window is gone"));
        finish(1);
        return;
    }
    const QImage image = state.capture ? state.capture() : grabWithPopups(m_window);
    const bool saved = image.save(file);
    if (!m_stepReached || !saved)
        m_allReached = false;
    demoLine(QStringLiteral("%1 %2: %3").arg(m_stepReached ? QStringLiteral("reached") : QStringLiteral("NOT reached"),
                                             file, saved ? QStringLiteral("saved") : QStringLiteral("not saved")));
    // Runs after the grab, so what the state opened is still in the picture.
    if (state.leave)
        state.leave();
    ++m_step;
    enterStep();
}

void ZRDemoRunner::finish(int status)
{
    // The timer stops before the signal goes out, so no poll runs with the step reset to -1.
    m_pollTimer->stop();
    m_step = -1;
    Q_EMIT finished(status);
}
