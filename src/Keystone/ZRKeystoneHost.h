#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class ZRKeystoneQuoteData;

// Drives one run of the client inside an existing QApplication: the plug-in
// center and the module libraries found beside the host library, the main
// window and the event loop, then the orderly shut-down of the modules.
class ZRKeystoneHost
{
public:
    ZRKeystoneHost();
    ~ZRKeystoneHost();

    // Returns the event loop's exit code.
    int run();

    // What the login flow calls once a user is logged in: the modules' login
    // notification, then message 1 with the user id.
    void notifyLogin(uint64_t userId);
    // Once logged out: the modules' logout notification, then message 2.
    void notifyLogout();

private:
    // Loads the known module libraries from the host's folder in start-up order
    // (the web view's is registered to be loaded at its first use); a missing
    // library or one that is not a module is skipped with a line on standard
    // error (the process log exists only once the core module runs).
    void loadModules();
    // The module libraries loaded at start (not those loaded on first use).
    QStringList startModuleLibraries() const;
    QString modulePath(const char *file) const;
    void unloadModules();
    // Gives the stored analytics consent to tracking and starts it.
    void startTracking();

    QString m_folder;
    // A developer run's quote codes.
    std::unique_ptr<ZRKeystoneQuoteData> m_quoteData;
};
