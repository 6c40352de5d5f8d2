/*
 * Decides from the action which test a trimmed push target must pass, and refuses by default.
 */
#include "ZRBizData/MessageCentre/ZRMcOpenTarget.h"

#include <QUrl>

namespace {

bool isWebAddress(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme.compare(QLatin1StringView("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1StringView("https"), Qt::CaseInsensitive) == 0;
}

bool isAppLink(const QString &target)
{
    const QLatin1StringView scheme("zorathquill://");
    // The strict size comparison refuses the bare scheme.
    return target.size() > scheme.size() && target.startsWith(scheme, Qt::CaseInsensitive);
}

} // namespace

bool zrMcOpenTargetAllowed(EnZRMcOpenAction action, const QString &target)
{
    switch (action) {
    // Nothing is opened, so the target is not examined.
    case EnZRMcOpenAction::None:
        return true;
    case EnZRMcOpenAction::WebAddress:
        return isWebAddress(target.trimmed());
    case EnZRMcOpenAction::AppLink:
        return isAppLink(target.trimmed());
    }
    // Reached by numeric values outside the enumerators.
    return false;
}
