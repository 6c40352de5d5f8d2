#pragma once

#include <functional>
#include <string>

// The answer of every user-service operation, on the main thread: success and,
// on failure, a fixed text such as "not logged in" or the server's message.
using ZRUserCallback = std::function<void(bool ok, const std::string &message)>;
