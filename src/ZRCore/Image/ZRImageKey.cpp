/*
 * Builds cache keys under which differing spellings of one source meet. makeKey puts the env in
 * front of the result of normalizeSource, which trims, cuts the fragment and then leaves by one of
 * three ways: URL with "://", other scheme, or path.
 */
#include "ZRCore/Image/ZRImageKey.h"

#include <algorithm>

namespace zr_image {

namespace {

constexpr const char *kWhiteSpace = " \t\n\v\f\r";

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool asciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool schemeChar(char c)
{
    return asciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

void lowerPrefix(std::string &text, size_t end)
{
    std::transform(text.begin(), text.begin() + std::ptrdiff_t(end), text.begin(), asciiLower);
}

} // namespace

std::string normalizeSource(const std::string &source)
{
    const size_t first = source.find_first_not_of(kWhiteSpace);
    // Blank input ends here with an empty string, so the search for the last character below
    // cannot fail.
    if (first == std::string::npos)
        return {};
    const size_t last = source.find_last_not_of(kWhiteSpace);
    std::string text = source.substr(first, last - first + 1);

    const size_t hash = text.find('#');
    if (hash != std::string::npos)
        text.resize(hash);

    const size_t sep = text.find("://");
    if (text.size() >= 3 && sep != std::string::npos) {
        const size_t end = text.find_first_of("/?#", sep + 3);
        lowerPrefix(text, end == std::string::npos ? text.size() : end);
        return text;
    }

    const size_t colon = text.find(':');
    if (colon != std::string::npos && colon >= 1 &&
        std::all_of(text.begin(), text.begin() + std::ptrdiff_t(colon), schemeChar)) {
        // One letter before the colon is a drive, not a scheme, so "C:\a\\b" goes on to the path
        // rules and gives "C:/a/b".
        const bool driveLetter = colon == 1 && asciiLetter(text[0]);
        if (!driveLetter) {
            lowerPrefix(text, colon);
            return text;
        }
    }

    std::string path;
    path.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !path.empty() && path.back() == '/')
            continue;
        path.push_back(c);
    }
    return path;
}

std::string makeKey(const std::string &env, const std::string &source)
{
    return env + "|" + normalizeSource(source);
}

} // namespace zr_image
