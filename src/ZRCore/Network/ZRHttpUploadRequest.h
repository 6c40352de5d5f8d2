#pragma once

#include "ZRCore/Network/ZRHttpRequest.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// One file to post as a multipart form with ZRNetwork::requestUpload.
struct ZRHttpUploadRequest
{
    std::string url;
    std::string method = "POST";                                 // carried for the caller; uploads always post
    std::vector<std::pair<std::string, std::string>> formFields; // sent before the file, in order
    std::string fileFieldName;                                   // form name of the file part
    std::string filePath;                                        // local file whose bytes form the file part
    std::string contentType = "application/octet-stream";        // of the file part
    std::unordered_map<std::string, std::string> headers;        // raw, exact names
    int32_t timeoutMs = 900000;                                  // whole upload; 0 or less: none
    int64_t maxBodyBytes = kZRDefaultMaxBodyBytes;               // a longer reply body fails the upload
};
