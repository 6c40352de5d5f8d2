#include "Keystone/StartKeystone.h"

#include "Keystone/ZRKeystoneHost.h"
#include "ZRCore/Utils/ZRProcessHardening.h"

#include <QApplication>

int StartKeystone(int argc, char **argv)
{
    // Also here: the host may be started by another program than the launcher.
    ZRProcessHardening::apply();
    // QApplication keeps a reference to the count for the whole run.
    int qtArgc = argc;
    QApplication app(qtArgc, argv);
    ZRKeystoneHost host;
    return host.run();
}
