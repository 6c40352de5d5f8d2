#pragma once

#include "ZRCore/Network/ZRNetwork.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// The running download, shared by the engine and the reply's handlers.
struct ZRDownloadState
{
    std::unique_ptr<QFile> file;  // the open temporary file while data arrives
    QString targetDir;
    QString tempPath;             // targetDir + "/.download.part"
    QString suggestedName;        // used when the reply names no file
    int64_t received = 0;
    int64_t maxBytes = 0;         // 0: no bound
    int64_t total = -1;           // -1 until the library reports a positive total
    ZRNetwork::Progress progress;
    ZRNetwork::DownloadDone done;
    std::string writeError;       // set when the disk refused data; the transfer is then aborted
};
