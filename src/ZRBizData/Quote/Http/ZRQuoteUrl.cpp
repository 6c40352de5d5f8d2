/*
 * Builds request URLs for the market-data API by concatenating text, then parses the result and
 * compares its origin with that of the base. The path is checked before anything is joined,
 * joinQuery encodes the parameters, and a refusal at either stage leaves build through the same
 * lambda.
 */
#include "ZRBizData/Quote/Http/ZRQuoteUrl.h"

#include "ZRCore/Network/ZRUrlPolicy.h"

#include <QStringList>
#include <QUrl>

QString ZRQuoteUrl::joinQuery(const QMap<QString, QString> &query)
{
    QStringList pieces;
    pieces.reserve(query.size());
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        // Encoding both sides turns a "&" inside a value into "%26" and "=" into "%3D", so the raw
        // ones are separators only.
        pieces << QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value()));
    }
    return pieces.join(QLatin1Char('&'));
}

std::optional<QString> ZRQuoteUrl::build(const QString &base, const QString &path,
                                         const QMap<QString, QString> &query, QString *error)
{
    const auto refuse = [error](const QString &why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!path.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("path refused (must start with \"/\"): %1").arg(path));
    // Decoded for the check alone, so "%2e%2e" is seen as ".."; the URL keeps the path as passed.
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    if (decoded.contains(QLatin1String("..")))
        return refuse(QStringLiteral("path refused (\"..\"): %1").arg(path));

    QString url = base + path;
    const QString joined = joinQuery(query);
    if (!joined.isEmpty())
        url += QLatin1Char('?') + joined;

    const QUrl baseUrl(base);
    const QUrl built(url);
    if (!built.isValid() || built.host().isEmpty() || !ZRUrlPolicy::isSameOrigin(built, baseUrl))
        return refuse(QStringLiteral("url refused (host differs from the market API's): %1").arg(path));
    return url;
}
