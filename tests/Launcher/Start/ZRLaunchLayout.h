#pragma once

#include <QByteArrayList>
#include <QProcessEnvironment>
#include <QString>

// A temporary install layout for the real launcher: version folders holding a
// copy of Velmora (with its crash library, handler and error dialog's
// library) and, as asked, a stand-in host library as "libKeystone.so". The
// environment it gives keeps the launcher's log, data home and the host's
// record inside the layout.
class ZRLaunchLayout
{
public:
    enum Host { NoHost, Recorder, NoEntry };

    // What the recording host library saw.
    struct Record
    {
        bool valid = false;
        int argc = -1;
        QString currentFolder;
        QString library;
        QByteArrayList args;
        bool nullTerminated = false;
    };

    explicit ZRLaunchLayout(const QString &root);

    // Creates <root>/<install>/<folder> and fills it; returns the folder.
    QString addFolder(const QString &folder, Host host, bool withLauncher = true);
    QString launcher(const QString &folder) const;
    QString folder(const QString &folder) const;

    QString root() const { return m_root; }
    QString installFolder() const { return m_install; }
    QString logPath() const;
    QString dataHome() const;
    QString recordPath() const;

    QProcessEnvironment environment() const;
    Record readRecord() const;
    QByteArray log() const;

    void setInstallFolder(const QString &name);

private:
    QString m_root;
    QString m_install;
};
