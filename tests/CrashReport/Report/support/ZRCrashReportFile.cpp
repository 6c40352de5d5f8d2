/*
 * Turns a crash report's text into fields and backtrace for the tests: read() hands a file's bytes
 * to parse(), and reportsIn() finds the files to read.
 */
#include "ZRCrashReportFile.h"

#include <QDir>
#include <QFile>

ZRCrashReportFile ZRCrashReportFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

ZRCrashReportFile ZRCrashReportFile::parse(const QByteArray &content)
{
    ZRCrashReportFile report;
    const QList<QByteArray> lines = content.split('\n');
    // valid stays false here as for a file that cannot be opened, so callers check it before the
    // fields.
    if (lines.isEmpty() || lines.first() != "ZRCRASH 1")
        return report;
    report.valid = true;
    bool inBacktrace = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (inBacktrace) {
            if (!line.isEmpty())
                report.backtrace << line;
        } else if (line == QLatin1String("backtrace:")) {
            inBacktrace = true;
        } else if (const qsizetype colon = line.indexOf(QLatin1String(": ")); colon > 0) {
            // "signal: 11" gives the key signal the value 11; a repeated key keeps its last value,
            // and a later ": " stays in the value.
            report.fields.insert(line.left(colon), line.mid(colon + 2));
        }
    }
    return report;
}

QStringList ZRCrashReportFile::reportsIn(const QString &folder)
{
    QStringList paths;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.zrcrash")}, QDir::Files, QDir::Name))
        paths << folder + QLatin1Char('/') + name;
    return paths;
}
