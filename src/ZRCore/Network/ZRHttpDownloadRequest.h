#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// One file to download with ZRNetwork::requestDownload (always a GET).
struct ZRHttpDownloadRequest
{
    std::string url;
    std::string targetDir;                                // created with its parents when missing; empty is refused
    std::string fileName;                                 // used when the reply's Content-Disposition names none
    std::unordered_map<std::string, std::string> headers; // raw, exact names
    int64_t maxBytes = int64_t(4) << 30;                  // streamed to disk; a longer file fails the download
};
