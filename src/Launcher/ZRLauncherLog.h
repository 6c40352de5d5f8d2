#pragma once

// The launcher's own text log, "Launcher.log" in "$XDG_CONFIG_HOME/ZR/Logs"
// (or "$HOME/.config/ZR/Logs"). It records the start-up decisions before the
// application's log exists. The file is only ever appended to.

// Opens the log; called once, first thing in the launcher. When the file
// cannot be opened every later log call does nothing.
void zrLauncherLogOpen();

// Appends "[level] yyyy-MM-dd hh:mm:ss.zzz [file:line] message\n" (local time)
// with one write; a line longer than 1023 bytes is cut there, line end included.
void zrLauncherLog(const char *level, const char *file, int line, const char *message);

#define ZRLAUNCHER_LOG(level, message) zrLauncherLog((level), __FILE__, __LINE__, (message))
