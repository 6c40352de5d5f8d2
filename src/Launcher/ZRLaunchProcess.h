#pragma once

#include <string>
#include <vector>

namespace ZRLaunchProcess {

// Starts the program at `path` with `args` (after its own path) as a new
// process with the launcher's environment and current folder, and does not
// wait for it. True when the process was created.
bool invoke(const std::string &path, const std::vector<std::string> &args);

} // namespace ZRLaunchProcess
