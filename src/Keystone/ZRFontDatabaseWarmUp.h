#pragma once

#include <thread>

// Adds the numeric font's files and reads the system's fonts into Qt's font
// database on a thread of its own while the host goes on loading its
// modules: the first font matched on the main thread (the skin's interface
// family, the numeric font) then finds the database filled instead of
// filling it. Qt's font database may be used from any thread; a caller that
// needs it meanwhile waits for the reading. Made after the application,
// destroyed before it (the destructor waits for the thread).
class ZRFontDatabaseWarmUp
{
public:
    ZRFontDatabaseWarmUp();
    ~ZRFontDatabaseWarmUp();

    ZRFontDatabaseWarmUp(const ZRFontDatabaseWarmUp &) = delete;
    ZRFontDatabaseWarmUp &operator=(const ZRFontDatabaseWarmUp &) = delete;

private:
    std::thread m_thread;
};
