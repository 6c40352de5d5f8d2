/*
 * Loads a shared library at run time and hands the launch data to its entry function. The steps
 * depend on each other: open the file, resolve the entry symbol, then call it, with a failure in
 * the first two described in the error text, which must not be null.
 */
#include "Keystone/ZRDemoLibrary.h"

#include "Keystone/ZRDemoOptionValue.h"
#include "PluginCenter/ZRLibrarySymbol.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <string>

bool ZRDemoLibrary::wanted(const QStringList &arguments)
{
    return !zrDemoOptionValue(arguments, "--demo=").isEmpty()
        || !zrDemoOptionValue(arguments, "--screenshots=").isEmpty();
}

std::unique_ptr<QObject> ZRDemoLibrary::start(const QString &folder, const ZRDemoLaunch &launch, QString *error)
{
    const QString path = QDir(folder).filePath(QLatin1String(kFileName));
    // Never closed: the run's objects and queued calls use its code until the
    // application ends.
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = QStringLiteral("demo library not loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    std::string why;
    const auto startDemo = reinterpret_cast<ZRStartDemoFn>(ZRLibrarySymbol::resolve(library, kZRStartDemoEntry, &why));
    if (!startDemo) {
        *error = QStringLiteral("demo library refused: %1 has %2").arg(path, QString::fromStdString(why));
        // No run was started, so the library can be closed here.
        dlclose(library);
        return nullptr;
    }
    // The caller takes ownership; a null from the entry point becomes an empty pointer, with any
    // error text set by that call.
    return std::unique_ptr<QObject>(startDemo(launch, error));
}
