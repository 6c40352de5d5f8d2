#pragma once

// Helpers of the log tests: a file log's configuration, the log files of a
// folder and their decoding through zrlogcat.
#include "ZRCore/Log/ZRLog.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>

struct ZRLogCatResult
{
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// A file appender at `base` taking every level, written by the calling thread.
inline std::string zrFileLogConfig(const QString &base, const std::string &extra = {})
{
    return "appenders_config.f.type=compressed_file\n"
           "appenders_config.f.pub_key=" + std::string(ZRLog::publicKey()) + "\n"
           "appenders_config.f.time_zone=UTC+8\n"
           "appenders_config.f.levels=[all]\n"
           "appenders_config.f.file_name=" + base.toStdString() + "\n" + extra + "log.thread_mode=sync\n";
}

inline QString zrTestKey(const char *name)
{
    return QStringLiteral(ZR_TEST_KEYS_DIR "/") + QString::fromLatin1(name);
}

// The encrypted log files of `folder`, oldest index first.
inline QStringList zrLogFiles(const QString &folder)
{
    QStringList files = QDir(folder).entryList({QStringLiteral("*.logcompr")}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        const auto index = [](const QString &name) { return name.section(u'_', -1).section(u'.', 0, 0).toInt(); };
        return index(a) < index(b);
    });
    for (QString &f : files)
        f = QDir(folder).filePath(f);
    return files;
}

inline ZRLogCatResult zrLogCat(const QStringList &files, const char *key = "zrlog_dev_private.pem")
{
    QProcess p;
    p.start(QStringLiteral(ZR_LOGCAT_PATH), QStringList{zrTestKey(key)} + files);
    p.waitForFinished(60000);
    ZRLogCatResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}
