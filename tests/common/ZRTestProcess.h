#pragma once

#include <QProcess>

#include <functional>

// A child process that never outlives its test: the program starts as the
// leader of a process group of its own, and end() or the destructor (so also
// a test that returns early on a failed assertion) kills the whole group
// while the program runs, its own children with it, and waits for it. What a
// program that ended by itself left running (a crash handler delivering its
// report) is the test's to see, and is ended when the test program ends
// (ZRTestMain), as is whatever left its group. A test program that dies
// takes the program with it.
class ZRTestProcess : public QProcess
{
public:
    explicit ZRTestProcess(QObject *parent = nullptr);
    ~ZRTestProcess() override;

    ZRTestProcess(const ZRTestProcess &) = delete;
    ZRTestProcess &operator=(const ZRTestProcess &) = delete;

    // Runs in the child before the program, once it leads its group; use it
    // instead of setChildProcessModifier, which would replace the group.
    void setChildSetup(std::function<void()> setup);

    // While the program runs: kills its group and waits for it.
    void end();

private:
    std::function<void()> m_setup;
};
