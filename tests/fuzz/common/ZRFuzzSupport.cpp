/*
 * Sets up what the fuzz targets share in one process: an offscreen Qt application with a data
 * home, scratch file helpers, the expected double to int64 conversion, and the abort behind a
 * failed check.
 */
#include "ZRFuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>

namespace zrfuzz {

void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole process, like the application.
    static QTemporaryDir dataHome;
    // A data home already set in the environment is kept; otherwise the temporary folder is set
    // before the application exists.
    if (!qEnvironmentVariableIsSet("ZR_DATA_HOME") && dataHome.isValid())
        qputenv("ZR_DATA_HOME", dataHome.path().toUtf8());
    // QApplication refers to argc and argv for as long as it lives, so they are static.
    static int argc = 1;
    static char name[] = "zr-fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString scratchPath(const QString &name)
{
    ensureApp();
    return qEnvironmentVariable("ZR_DATA_HOME") + QLatin1Char('/') + name;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush();
}

void removeKeptAside(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.damaged-*")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

qint64 expectedWhole(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return 0;
    // 2^63 is exact as a double while the int64 maximum is not; casting a value at or beyond it
    // would be undefined.
    if (value >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (value <= -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

void fail(const char *file, int line, const char *what)
{
    std::fprintf(stderr, "%s:%d: promise broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace zrfuzz
