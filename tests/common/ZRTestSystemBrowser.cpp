/*
 * Routes http and https through QDesktopServices' process-wide handlers, which find the slot by
 * its name as a string: renaming open breaks them only at run time.
 */
#include "common/ZRTestSystemBrowser.h"

#include <QDesktopServices>

ZRTestSystemBrowser::ZRTestSystemBrowser()
{
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

ZRTestSystemBrowser::~ZRTestSystemBrowser()
{
    for (const char *scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void ZRTestSystemBrowser::open(const QUrl &url)
{
    opened.append(url);
}
