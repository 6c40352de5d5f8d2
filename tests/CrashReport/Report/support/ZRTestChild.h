#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

// How a helper program ended.
struct ZRTestChildResult
{
    bool started = false;
    bool crashed = false; // ended by a signal
    int exitCode = -1;    // the exit code, or the signal when crashed
    QByteArray out;
    QByteArray err;
};

// Runs a helper program to its end (without core dumps, and with the signal
// handling of sanitizers turned off for it, so that a helper that crashes on
// purpose dies of its signal), keeping the event loop of the test turning
// meanwhile.
ZRTestChildResult zrRunChild(const QString &program, const QStringList &args,
                             const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                             const QString &workingDir = QString());

// Turns the event loop until `done` holds or `timeoutMs` passed; returns `done()`.
bool zrWaitUntil(const std::function<bool()> &done, int timeoutMs = 30000);
