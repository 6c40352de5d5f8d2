#pragma once

#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Delivers the finished reports of a crash database folder to the ingestion
// address, oldest first. Only regular files (no links) that start with the
// report header and stay within a size bound count as reports. A delivered report is removed; any other outcome
// leaves it for the next pass. Passes of different processes on one folder
// take turns through a lock file, so no report is sent twice.
class ZRCrashUploader
{
public:
    ZRCrashUploader(QString folder, QUrl url, QByteArray publicKey);
    ~ZRCrashUploader();

    // One pass over the folder; returns how many reports were delivered.
    int deliverPending();

private:
    bool deliver(const QString &path);

    QString m_folder;
    QUrl m_url;
    QByteArray m_publicKey;
    QNetworkAccessManager *m_network;
};
