#pragma once

// A file's bytes for a test: written whole, or read back (empty when it
// cannot be read).
#include <QByteArray>
#include <QFile>
#include <QString>

inline bool zrWriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray zrFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
