/*
 * Turns a price trend into colour token names under one of four user-selectable schemes. A scheme
 * and a trend select a tone in kTones, and the tone indexes the text, icon, block, gradient and
 * palette tables; colorOf goes one step further and fetches the colour itself. The current scheme
 * is a single file-wide value, read from the configuration on first use or by init. switchScheme
 * replaces it, saves it and posts a message, so users of the tokens must ask again afterwards.
 */
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <optional>

namespace {

// Empty until loadSetting runs. Read it through scheme(), which fills it on demand, so token
// lookups also work before init.
std::optional<EnZRTrendColorScheme> g_scheme;

// Rows are schemes and columns are rise, fall and flat, both in enum order. Row 3, for example,
// shows a rise in green and a fall in orange; flat is stable in every row.
constexpr EnZRTrendTone kTones[4][3] = {
    {kZRToneRed, kZRToneGreen, kZRToneStable},
    {kZRToneGreen, kZRToneRed, kZRToneStable},
    {kZRToneOrange, kZRToneGreen, kZRToneStable},
    {kZRToneGreen, kZRToneOrange, kZRToneStable},
};

// Indexed by tone: red, green, orange, stable. For text and icons the orange tone uses the
// highlight token, while blocks and gradients have orange tokens of their own.
constexpr const char *kTextTokens[4] = {"ct-text-trends-red", "ct-text-trends-green", "ct-text-highlight",
                                        "ct-text-trends-stable"};
constexpr const char *kIconTokens[4] = {"ct-icon-trends-red", "ct-icon-trends-green", "ct-icon-highlight",
                                        "ct-icon-trends-stable"};
constexpr const char *kBlockTokens[4] = {"ct-block-trends-red", "ct-block-trends-green", "ct-block-trends-orange",
                                         "ct-block-trends-stable"};
// Rows are tones; columns are the levels 0, 5, 10, 20 and 30 in the order levelIndex returns.
constexpr const char *kGradientTokens[4][5] = {
    {"ct-gradient-trends-red0", "ct-gradient-trends-red5", "ct-gradient-trends-red10", "ct-gradient-trends-red20",
     "ct-gradient-trends-red30"},
    {"ct-gradient-trends-green0", "ct-gradient-trends-green5", "ct-gradient-trends-green10",
     "ct-gradient-trends-green20", "ct-gradient-trends-green30"},
    {"ct-gradient-trends-orange0", "ct-gradient-trends-orange5", "ct-gradient-trends-orange10",
     "ct-gradient-trends-orange20", "ct-gradient-trends-orange30"},
    {"ct-gradient-trends-stable0", "ct-gradient-trends-stable5", "ct-gradient-trends-stable10",
     "ct-gradient-trends-stable20", "ct-gradient-trends-stable30"},
};
// Indexed by tone. Only the green row has different tokens in its second and fourth fields.
constexpr ZRTrendPalette kPalettes[4] = {
    {"ct-text-trends-red", "ct-special-list-trade-bg-red", "ct-text-trends-red", "ct-special-list-trade-bg-red"},
    {"ct-text-trends-green", "ct-special-list-trade-bg-green", "ct-text-trends-green",
     "ct-special-list-trade-bg-green2"},
    {"ct-text-highlight", "ct-special-list-trade-bg-orange", "ct-text-highlight", "ct-special-list-trade-bg-orange"},
    {"ct-text-trends-stable", "ct-special-list-trade-bg-stable", "ct-text-trends-stable",
     "ct-special-list-trade-bg-stable"},
};

// Guards the table rows against a bad stored or passed number: 7 becomes the red-up scheme.
EnZRTrendColorScheme normalised(int64_t value)
{
    return (value >= 0 && value <= 3) ? EnZRTrendColorScheme(value) : kZRSchemeRedUp;
}

void loadSetting()
{
    g_scheme = normalised(IZRConfig::getInt("app", "trend_color_scheme", 0));
}

EnZRTrendColorScheme scheme()
{
    if (!g_scheme)
        loadSetting();
    return *g_scheme;
}

// Rise in green reports 4, rise in red or orange 3.
int32_t priceColorType(EnZRTrendColorScheme s)
{
    return (s == kZRSchemeGreenUp || s == kZRSchemeOrangeDown) ? 4 : 3;
}

int levelIndex(int level)
{
    switch (level) {
    case 0:
        return 0;
    case 5:
        return 1;
    case 10:
        return 2;
    case 30:
        return 4;
    // Level 20 and any unlisted level share this column, so 15 also yields the "20" token.
    default:
        return 3;
    }
}

EnZRTrendTone currentTone(EnZRTrend trend)
{
    return ZRTrendColor::toneOf(scheme(), trend);
}

// Keeps a tone passed in from outside within the four table rows; anything past the last counts as
// stable.
int toneIndex(EnZRTrendTone tone)
{
    return tone <= kZRToneStable ? int(tone) : int(kZRToneStable);
}

} // namespace

bool ZRTrendColor::init()
{
    // Reads the configuration even if a lookup has already filled the scheme, so the stored value
    // wins. No message is posted.
    loadSetting();
    ZRClientIdentity::instance().setTrendColorType(priceColorType(*g_scheme));
    ZRLOG_INFO(StdUI, "ZRTrendColor init: scheme={}", int(*g_scheme));
    return true;
}

bool ZRTrendColor::switchScheme(EnZRTrendColorScheme value)
{
    // Normalised before the comparison, so an out-of-range value counts as red-up and does nothing
    // if that is already current.
    value = normalised(value);
    if (value == scheme())
        return true;
    // Replaced before the message is posted, so a receiver that asks for tokens gets those of the
    // new scheme.
    g_scheme = value;
    IZRConfig::setInt("app", "trend_color_scheme", value);
    IZRConfig::sync();
    ZRClientIdentity::instance().setTrendColorType(priceColorType(value));
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(value);
    IZRMessageDispatch::postAsync(kZRMsg_TrendColorChanged, body);
    ZRLOG_INFO(StdUI, "ZRTrendColor switchScheme: scheme={}", int(value));
    return true;
}

EnZRTrendColorScheme ZRTrendColor::currentScheme()
{
    return scheme();
}

// Accepts out-of-range input: an unknown scheme uses row 0 and an unknown trend counts as flat.
// Scheme 1 with a rise reads row 1, column 0, which is green.
EnZRTrendTone ZRTrendColor::toneOf(EnZRTrendColorScheme s, EnZRTrend trend)
{
    const int row = s <= kZRSchemeOrangeDown ? int(s) : 0;
    const int column = trend <= kZRTrendFlat ? int(trend) : int(kZRTrendFlat);
    return kTones[row][column];
}

const char *ZRTrendColor::colorTokenOf(EnZRTrend trend)
{
    return kTextTokens[currentTone(trend)];
}

const char *ZRTrendColor::iconTokenOf(EnZRTrend trend)
{
    return kIconTokens[currentTone(trend)];
}

const char *ZRTrendColor::blockTokenOf(EnZRTrend trend)
{
    return kBlockTokens[currentTone(trend)];
}

// With scheme 0, a rise at level 10 is tone red and column 2, giving "ct-gradient-trends-red10".
const char *ZRTrendColor::gradientTokenOf(EnZRTrend trend, int level)
{
    return kGradientTokens[currentTone(trend)][levelIndex(level)];
}

// Returns a copy, which does not follow a later theme or scheme switch as a shared token colour
// follows the theme.
QColor ZRTrendColor::colorOf(EnZRTrend trend)
{
    return *ZRUiResProvider::instance().color(QLatin1String(colorTokenOf(trend)));
}

// Uses the scheme passed in and leaves the current one alone, so it can also answer for a scheme
// that is not in effect.
ZRTrendPalette ZRTrendColor::paletteOf(EnZRTrendColorScheme s, EnZRTrend trend)
{
    return kPalettes[toneOf(s, trend)];
}

// Starts from a tone, so the result does not depend on the current scheme.
const char *ZRTrendColor::toneBlockToken(EnZRTrendTone tone)
{
    return kBlockTokens[toneIndex(tone)];
}

const char *ZRTrendColor::toneGradientToken(EnZRTrendTone tone, int level)
{
    return kGradientTokens[toneIndex(tone)][levelIndex(level)];
}
