#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QColor>

#include <cstdint>

enum EnZRTrend : uint8_t {
    kZRTrendUp = 0,
    kZRTrendDown = 1,
    kZRTrendFlat = 2, // and any other value
};

enum EnZRTrendTone : uint8_t {
    kZRToneRed = 0,
    kZRToneGreen = 1,
    kZRToneOrange = 2,
    kZRToneStable = 3,
};

// Which tone a rise and a fall take; flat is always stable. 4 and above act as 0.
enum EnZRTrendColorScheme : uint8_t {
    kZRSchemeRedUp = 0,
    kZRSchemeGreenUp = 1,
    kZRSchemeOrangeUp = 2,
    kZRSchemeOrangeDown = 3,
};

// The colour tokens of the trade lists' rows for one tone.
struct ZRTrendPalette
{
    const char *textToken;
    const char *backgroundToken;
    const char *secondTextToken;
    const char *secondBackgroundToken;
};

// The user's trend colour scheme ("app"/"trend_color_scheme") and the colour
// tokens of each tone, resolved like every colour token, so a tone has its own
// colours in each skin. A change is stored, reported to the client identity
// and announced as message 10. Tokens are static Latin-1 texts. Main thread only.
class ZRSTDUI_EXPORT ZRTrendColor
{
public:
    static bool init();
    static bool switchScheme(EnZRTrendColorScheme scheme);
    static EnZRTrendColorScheme currentScheme();

    static EnZRTrendTone toneOf(EnZRTrendColorScheme scheme, EnZRTrend trend);
    static const char *colorTokenOf(EnZRTrend trend);
    static const char *iconTokenOf(EnZRTrend trend);
    static const char *blockTokenOf(EnZRTrend trend);
    // Levels 0, 5, 10 and 30 have their own token; any other level gives 20.
    static const char *gradientTokenOf(EnZRTrend trend, int level);
    static QColor colorOf(EnZRTrend trend);
    static ZRTrendPalette paletteOf(EnZRTrendColorScheme scheme, EnZRTrend trend);
    // Tones 0 to 3; any other tone gives the stable tone's token.
    static const char *toneBlockToken(EnZRTrendTone tone);
    static const char *toneGradientToken(EnZRTrendTone tone, int level);
};
