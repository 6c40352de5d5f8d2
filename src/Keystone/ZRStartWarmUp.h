#pragma once

#include <QStringList>

#include <thread>

// Does on a thread of its own, while the host goes on loading its modules, the
// slow first steps of libraries the modules' start then only uses, in the
// order the modules come to them: the SQLite driver's library is loaded (the
// base business module opens its database early), the session bus is connected
// (the session store then asks the key store through it; finding out that
// there is no bus takes as long), the TLS library is loaded and set up with
// its default configuration (the data module's push socket copies it when it
// is made), and the numeric font's files are added and the system's fonts read
// into Qt's font database (the theme's start reads them). Last, the libraries
// of the modules the host starts are loaded and bound with the host's own
// flags (their static data set up, none of their code run), so that the host's
// load of each one finds it loaded; one that does not load is left to the
// host, which reports it. A start module's static initialisers therefore run
// on this thread: they may make constants only, no QObject, registration or
// use of the application. All are thread-safe (Qt's, the loader's); a caller
// that needs one meanwhile waits for it. Made after the application, destroyed
// before it (the destructor waits for the thread).
class ZRStartWarmUp
{
public:
    explicit ZRStartWarmUp(const QStringList &moduleLibraries);
    ~ZRStartWarmUp();

    ZRStartWarmUp(const ZRStartWarmUp &) = delete;
    ZRStartWarmUp &operator=(const ZRStartWarmUp &) = delete;

private:
    std::thread m_thread;
};
