#pragma once

#include "Keystone/KeystoneGlobal.h"

// The host's entry, looked up by the launcher at run time. argv holds argc
// UTF-8 arguments as the launcher received them; the result is the exit code.
extern "C" KEYSTONE_EXPORT int StartKeystone(int argc, char **argv);
