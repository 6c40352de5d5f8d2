#pragma once

// A demo as the screenshot walk takes it, for the demo tests: made by its
// catalogue name with its window shown, then every state entered in turn,
// waited for with the states asked for again at every poll (as the runner
// does), pictured at the window's size and left.
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"

#include "common/ZRTestWait.h"

#include <gtest/gtest.h>

#include <memory>

namespace zrtest {

struct OpenedDemo
{
    std::unique_ptr<ZRDemo> demo;
    std::unique_ptr<QWidget> window;

    explicit operator bool() const { return demo && window; }
};

// Null parts when the catalogue has no such demo or it makes no window.
inline OpenedDemo openDemo(const QString &name)
{
    OpenedDemo opened;
    opened.demo = zrCreateDemo(name);
    if (opened.demo)
        opened.window.reset(opened.demo->createWindow({}));
    if (opened.window)
        opened.window->show();
    return opened;
}

// The names of the states visited. A state without an entry or a predicate,
// one not reached, or (with pictureRequired) one without a picture of its
// own fails the test.
inline QStringList walkDemoStates(const OpenedDemo &opened, bool pictureRequired = false)
{
    QStringList names;
    const QList<ZRDemo::State> states = opened.demo->states();
    for (qsizetype i = 0; i < states.size(); ++i) {
        const ZRDemo::State &state = states.at(i);
        const std::string name = state.name.toStdString();
        names << state.name;
        if (!state.enter || !state.reached || (pictureRequired && !state.capture)) {
            ADD_FAILURE() << name << " lacks an entry, a predicate or a picture";
            continue;
        }
        state.enter();
        EXPECT_TRUE(waitUntil([&] { return opened.demo->states().at(i).reached(); }, 5000)) << name;
        if (state.capture)
            EXPECT_EQ(state.capture().size(), opened.window->size()) << name;
        if (state.leave)
            state.leave();
    }
    return names;
}

} // namespace zrtest
