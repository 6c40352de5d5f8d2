#include "Keystone/StartKeystone.h"

#include "Keystone/ZRCryptoWarmUp.h"
#include "Keystone/ZRKeystoneHost.h"
#include "ZRCore/Utils/ZRProcessHardening.h"

#include <QApplication>

int StartKeystone(int argc, char **argv)
{
    // Also here: the host may be started by another program than the launcher.
    ZRProcessHardening::apply();
    // The log's and the login's first crypto steps then find the library set up.
    const ZRCryptoWarmUp cryptoWarmUp;
    // The web view module brings the web engine, which shares its GL contexts
    // with the application's; only an attribute set before the application counts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // QApplication keeps a reference to the count for the whole run.
    int qtArgc = argc;
    QApplication app(qtArgc, argv);
    ZRKeystoneHost host;
    return host.run();
}
