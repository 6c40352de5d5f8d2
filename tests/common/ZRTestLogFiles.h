#pragma once

// The records of the encrypted log files in a folder, decoded in this process
// as the log reader decodes them (no child process: under the thread
// sanitizer a fork of a process with threads cannot be relied on).
#include "ZRCore/Log/ZRLogFileReader.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <string>

inline std::string zrDecodedLogFolder(const QString &folder, const QString &privateKeyFile)
{
    QFile keyFile(privateKeyFile);
    EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly)) << privateKeyFile.toStdString();
    const std::string key = keyFile.readAll().toStdString();
    std::string all;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.logcompr")}, QDir::Files, QDir::Name)) {
        const auto status = ZRLogFileReader::decode(dir.filePath(name).toStdString(), key,
                                                    [&all](std::string_view records) { all.append(records); });
        EXPECT_EQ(status, ZRLogFileReader::Status::Ok) << name.toStdString() << ": "
                                                       << ZRLogFileReader::statusText(status);
    }
    return all;
}
