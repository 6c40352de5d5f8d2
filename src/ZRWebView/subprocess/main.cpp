// ZRWebViewHelper: the program the web engine starts for each of its
// sub-processes (renderers, GPU and utility processes). It becomes Qt
// WebEngine's own sub-process program in place, with the same arguments and
// the same process id, so the engine's switches and the descriptors it hands
// to its child reach that program unchanged. The page side of the bridge is
// injected by the browser side as a page script; nothing runs here before.
#include <QByteArray>
#include <QLibraryInfo>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int, char **argv)
{
    const QByteArray target =
        (QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess")).toLocal8Bit();
    ::execv(target.constData(), argv);
    std::fprintf(stderr, "ZRWebViewHelper: cannot start %s: %s\n", target.constData(), std::strerror(errno));
    return 127;
}
