#pragma once

#include <thread>

// Does on a thread of its own, while the host goes on loading its modules,
// the slow first steps of libraries the modules' start then only uses, in
// the order the modules come to them: the SQLite driver's library is loaded
// (the base business module opens its database early), the numeric font's
// files are added and the system's fonts read into Qt's font database, and
// the TLS library is loaded and set up (the push connection's socket asks for
// it when it is made). All are thread-safe in Qt; a caller that needs one
// meanwhile waits for it. Made after the application, destroyed before it
// (the destructor waits for the thread).
class ZRStartWarmUp
{
public:
    ZRStartWarmUp();
    ~ZRStartWarmUp();

    ZRStartWarmUp(const ZRStartWarmUp &) = delete;
    ZRStartWarmUp &operator=(const ZRStartWarmUp &) = delete;

private:
    std::thread m_thread;
};
