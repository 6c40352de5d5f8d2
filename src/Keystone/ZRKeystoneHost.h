#pragma once

#include <QString>

// Drives one run of the client inside an existing QApplication: the plug-in
// center and the module libraries found beside the host library, the main
// window and the event loop, then the orderly shut-down of the modules.
class ZRKeystoneHost
{
public:
    ZRKeystoneHost();

    // Returns the event loop's exit code.
    int run();

private:
    // Loads the known module libraries from the host's folder in start-up order;
    // a missing library or one that is not a module is skipped with a line on
    // standard error (the process log exists only once the core module runs).
    void loadModules();
    void unloadModules();

    QString m_folder;
};
