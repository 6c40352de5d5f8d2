#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A crash report file read back: its "key: value" lines and its backtrace.
struct ZRCrashReportFile
{
    bool valid = false; // the file starts with the format line
    QMap<QString, QString> fields;
    QStringList backtrace;

    static ZRCrashReportFile read(const QString &path);
    static ZRCrashReportFile parse(const QByteArray &content);
    // The finished reports of a folder, by name.
    static QStringList reportsIn(const QString &folder);
};
