#pragma once

#include <string>

// What the process-wide crash reporter is started with.
struct ZRCrashReportOptions
{
    // Program that delivers the reports of the database folder; started by
    // ZRCrashReport::init when a DSN is set, so a crashed process does no
    // network work itself.
    std::string handlerPath;
    // Folder the reports are written to; created when missing.
    std::string databasePath;
    std::string release;
    std::string environment;
    // "https://<public key>@<host>/<project id>"; empty keeps every report in
    // the database folder.
    std::string dsn;
};
