#pragma once

#include <cstddef>

// The start-up error dialog's library, "libZRLaunchDialog.so" beside the
// launcher. It brings Qt, which the launcher itself does not link, so that
// the libraries the host loads find their symbols in the host's own scope
// first; the launcher loads it only when it has to tell the user that the
// program cannot start. Plain C entries, looked up by name.
#define ZRLAUNCHDIALOG_EXPORT __attribute__((visibility("default")))

extern "C" {
// The user's locale name as Qt reads it from the environment, with "-"
// between its parts ("zh-CN" for LANG=zh_CN.UTF-8), zero-terminated in
// `buffer`; false, with nothing written, when it does not fit in `size` bytes.
ZRLAUNCHDIALOG_EXPORT bool ZRLaunchDialogLocaleName(char *buffer, size_t size);
// Shows a modal error box without owner window, with that title and text
// (UTF-8) and the single OK button; returns when the user closes it.
ZRLAUNCHDIALOG_EXPORT void ZRLaunchDialogShow(const char *title, const char *text);
}
