// The crash-report handler: started by ZRCrashReport::init beside the process
// it serves. It delivers what earlier runs left behind, waits until the served
// process ends (end-of-file on the monitor descriptor), then delivers the
// report that process may have written while dying.
#include "ZRCrashUploader.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

// What arrives on the descriptor is discarded, since only its closing matters. For a pipe, `read`
// returns 0 once every write end is closed, which the kernel also does for a dying process. A read
// error other than an interruption ends the wait too.
void waitForEndOfFile(int fd)
{
    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n == 0 || (n < 0 && errno != EINTR))
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before the first upload, whose event loop depends on it.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Crash database folder."),
                                      QStringLiteral("folder"));
    const QCommandLineOption url(QStringLiteral("url"), QStringLiteral("Ingestion address."),
                                 QStringLiteral("url"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Public key of the project."),
                                 QStringLiteral("key"));
    const QCommandLineOption monitor(QStringLiteral("monitor-fd"),
                                     QStringLiteral("Descriptor that ends with the served process."),
                                     QStringLiteral("fd"));
    parser.addOptions({database, url, key, monitor});
    // Ends the process itself on an unknown option or a missing value, so the code below sees
    // well-formed options.
    parser.process(app);

    // An absent address gives an empty URL, which is invalid and leads to the usage text. The key
    // is not checked here.
    const QUrl target(parser.value(url), QUrl::StrictMode);
    if (parser.value(database).isEmpty() || !target.isValid()
        || (target.scheme() != QLatin1String("https") && target.scheme() != QLatin1String("http"))) {
        std::fprintf(stderr, "[crash-handler] usage: --database <folder> --url <http(s) url> --key <key> "
                             "[--monitor-fd <fd>]\n");
        return 2;
    }

    ZRCrashUploader uploader(parser.value(database), target, parser.value(key).toUtf8());
    // Runs before the wait, so older reports need not stay until the served process ends.
    uploader.deliverPending();
    if (parser.isSet(monitor)) {
        bool ok = false;
        const int fd = parser.value(monitor).toInt(&ok);
        // A value such as "abc" or "-1" skips the wait and the second pass.
        if (ok && fd >= 0) {
            waitForEndOfFile(fd);
            uploader.deliverPending();
        }
    }
    return 0;
}
