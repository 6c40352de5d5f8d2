#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"
#include "Keystone/ZRDemoOptionValue.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>


// A developer window for a screen whose place in the main window comes
// later. `--demo=NAME` opens it once the login start-up is done, over the
// client's real services; `--screenshots=DIR` walks its states in the light
// and the dark skin, saving one picture per state and skin, then quits.
class KEYSTONEDEMO_EXPORT ZRDemo
{
public:
    struct State
    {
        // Part of the picture's file name: "<demo>-<state>-<skin>.png".
        QString name;
        // Brings the window to the state; may start requests.
        std::function<void()> enter;
        // Polled after enter until true or the wait ends; null: at once.
        std::function<bool()> reached;
        int timeoutMs = 20000;
        // The picture of the state; null: the window with the popups over it.
        std::function<QImage()> capture;
        // After the picture: puts back what the state changed that the
        // states after it do not expect (a window size, a hidden column).
        std::function<void()> leave;
        // Visited only when "--walk-steps=" names it (a check of a later run).
        bool onRequestOnly = false;
        // What the state still lacks, written on stderr as a line of its own
        // when its wait ends unreached; null or empty: nothing is written.
        std::function<QString()> unmet;
    };

    virtual ~ZRDemo() = default;

    // The window, made once the services are logged in; the runner owns it.
    // `arguments` are the client's command line.
    virtual QWidget *createWindow(const QStringList &arguments) = 0;
    // The states the screenshot walk visits, in order, once per skin.
    virtual QList<State> states() = 0;
    // False: the window is the host's; the runner neither renames nor deletes it.
    virtual bool ownsWindow() const { return true; }
};

// A state of the given name, entry and predicate, with the default wait.
KEYSTONEDEMO_EXPORT ZRDemo::State zrDemoState(const char *name, std::function<void()> enter, std::function<bool()> reached);

// The newest visible widget of the type (and object name) under `window`:
// the popup a state waits for.
template<typename T>
T *zrShownChild(QWidget *window, const QString &name = QString())
{
    if (!window)
        return nullptr;
    const QList<T *> all = window->findChildren<T *>(name);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

