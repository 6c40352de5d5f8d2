/*
 * Turns the client's skin into a CSS keyword, wraps a keyword in a script for the page, and
 * condenses identity values into a comparable string; no state is kept between calls.
 */
#include "ZRWebView/WebView/ZRWebViewHostAppearance.h"

#include "ZRCore/Identity/ZRIdentitySnapshot.h"
#include "ZRCore/Log/ZRLogMacros.h"

namespace ZRWebViewHostAppearance {

QString colorSchemeKeyword(const QString &skinType)
{
    if (skinType == QLatin1String("black"))
        return QStringLiteral("dark");
    if (skinType != QLatin1String("white"))
        ZRLOG_WARN(Web, "[webview] unexpected skin_type '{}', fall back to light color scheme", skinType);
    return QStringLiteral("light");
}

QString colorSchemeScript(const QString &keyword)
{
    // Looking the element up by id lets a later run with "light" overwrite the "dark" rule instead
    // of adding a second style.
    return QStringLiteral("(function(){try{var id='") + QLatin1String(kStyleElementId)
        + QStringLiteral("';var el=document.getElementById(id);if(!el){el=document.createElement('style');el.id=id;"
                         "(document.head||document.documentElement).appendChild(el);}el.textContent=':root{color-scheme:")
        + keyword + QStringLiteral(";}';}catch(e){console.warn('[zr-scheme] inject failed: '+e);}})();");
}

QString identityFingerprint(const ZRIdentitySnapshot &snapshot)
{
    // For example, "white", "en" and 1 give "white|en|1".
    return QString::fromStdString(snapshot.skinType) + QLatin1Char('|') + QString::fromStdString(snapshot.langType)
        + QLatin1Char('|') + QString::number(snapshot.priceColorType);
}

} // namespace ZRWebViewHostAppearance
