#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"
#include "Keystone/Demo/ZRDemo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class QWidget;
class ZRMainWindow;

// Opens one developer window ("--demo=NAME") once the login start-up is
// done and, with "--screenshots=DIR", walks its states in the light skin,
// then the dark one, saving "<DIR>/<demo>-<state>-<light|dark>.png" for
// each, and reports the run's status. The demo's states are taken once, when
// the walk begins: a state's functions may keep what they share between its
// entry and its checks. "--walk-steps=a,b" walks only the states so named
// (also those visited only on request). Main thread.
class KEYSTONEDEMO_EXPORT ZRDemoRunner : public QObject
{
    Q_OBJECT
public:
    // Switches the application's skin; the default uses the theme manager.
    using SkinSwitch = std::function<void(bool dark)>;

    // The runner the command line asks for: null without "--demo=", or with
    // an unknown name (then `error` says so).
    static std::unique_ptr<ZRDemoRunner> fromArguments(const QStringList &arguments, QString *error);
    // The client's own walk over its main window ("client-<state>-<skin>.png"):
    // null without "--screenshots=" or with "--demo=". `switchUser` logs the
    // other demo user in (false: there is none).
    static std::unique_ptr<ZRDemoRunner> forMainWindow(const QStringList &arguments, ZRMainWindow *window,
                                                       std::function<bool()> switchUser = {});

    ZRDemoRunner(QString name, std::unique_ptr<ZRDemo> demo, QStringList arguments, QString screenshotDir,
                 QObject *parent = nullptr);
    ~ZRDemoRunner() override;

    void setSkinSwitch(SkinSwitch skinSwitch);
    // Starts at message 6 (once); in a screenshot run message 7 ends it with
    // 1 unless `loginPending` says the host is logging in again after it.
    void startAtLoginReady(std::function<bool()> loginPending = {});
    // Opens the window now and, in a screenshot run, begins the walk.
    void start();

    QWidget *window() const { return m_window; }
    bool isScreenshotRun() const { return !m_screenshotDir.isEmpty(); }

Q_SIGNALS:
    // A screenshot run ended: 0 when every state was reached in both skins.
    void finished(int status);

private:
    // The demo's states this run walks, as the arguments choose them.
    QList<ZRDemo::State> walkStates() const;
    void enterStep();
    void poll();
    void capture();
    void finish(int status);

    QString m_name;
    std::unique_ptr<ZRDemo> m_demo;
    QStringList m_arguments;
    QString m_screenshotDir;
    SkinSwitch m_skinSwitch;
    QList<ZRDemo::State> m_states;
    QPointer<QWidget> m_window;
    QTimer *m_pollTimer = nullptr;
    int m_step = -1;
    qint64 m_stepDeadline = 0;
    bool m_stepReached = false;
    bool m_started = false;
    bool m_allReached = true;
};
