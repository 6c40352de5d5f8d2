#pragma once

#include <cstdint>

// The two skins: the name of each is its resource file, its image folder and
// what the client identity reports.
enum EnZRTheme : int32_t {
    kZRThemeBlack = 0, // "black", the dark skin
    kZRThemeWhite = 1, // "white", the light skin
};

// The user's preference: follow the platform's colour scheme, or a fixed skin.
enum EnZRThemeMode : int32_t {
    kZRThemeModeSystem = 0,
    kZRThemeModeLight = 1,
    kZRThemeModeDark = 2,
};

// The platform's colour scheme, valued as Qt's own enumeration of later versions.
enum class EnZRColorScheme : int32_t {
    Unknown = 0,
    Light = 1,
    Dark = 2,
};

inline const char *zrThemeName(EnZRTheme theme)
{
    return theme == kZRThemeBlack ? "black" : "white";
}
