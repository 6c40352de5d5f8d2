#pragma once

#include <string>

// Start and stop of the process-wide crash reporter by the launcher.
namespace ZRSentry {

// Starts the reporter with the handler program "crashpad_handler" of `folder`,
// the crash database folder of the data home, release, environment and, when
// not empty, the DSN. True when the reporter runs; otherwise the reason is on
// standard error and the start goes on without it.
bool init(const std::string &folder, const std::string &release, const std::string &environment,
          const std::string &dsn);
void close();

// The DSN to report to: "ZR_CRASH_DSN" from the environment when set and not
// empty, else the one the build was configured with.
std::string dsnSetting();

} // namespace ZRSentry
