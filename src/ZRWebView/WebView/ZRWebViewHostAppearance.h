#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>

struct ZRIdentitySnapshot;

// How client pages follow the client's skin: the CSS colour scheme of the
// document root, and the identity values whose change reloads a page.
namespace ZRWebViewHostAppearance {

// The id of the one style element the scheme script keeps in a document.
inline constexpr char kStyleElementId[] = "__zrHostColorScheme";

// "dark" for the skin type "black", "light" for "white"; anything else is
// "light", with a warning.
ZRWEBVIEW_EXPORT QString colorSchemeKeyword(const QString &skinType);
// A script that finds or creates the style element kStyleElementId (in the
// head, or the root element while there is none) and sets its whole text to
// ":root{color-scheme:<keyword>;}"; an error goes to the page's console.
ZRWEBVIEW_EXPORT QString colorSchemeScript(const QString &keyword);
// Skin type, language tag and price colour type, joined by "|": a page is
// reloaded when it changes.
ZRWEBVIEW_EXPORT QString identityFingerprint(const ZRIdentitySnapshot &snapshot);

} // namespace ZRWebViewHostAppearance
