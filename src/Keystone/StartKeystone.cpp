#include "Keystone/StartKeystone.h"

#include "Keystone/ZRKeystoneHost.h"

#include <QApplication>

int StartKeystone(int argc, char **argv)
{
    // QApplication keeps a reference to the count for the whole run.
    int qtArgc = argc;
    QApplication app(qtArgc, argv);
    ZRKeystoneHost host;
    return host.run();
}
