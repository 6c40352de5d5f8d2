#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The host option "--open-page=PATH": an H5 path of the platform (or an
// http(s) address) in a web view dialog, through the web-view module's
// IZRWebPageDialogs, so the host never links the web view. Main thread.
class KEYSTONE_EXPORT ZRKeystoneOpenPage : public QObject
{
    Q_OBJECT
public:
    // The option's value; empty when it is not given.
    static QString pathFrom(const QStringList &arguments);

    explicit ZRKeystoneOpenPage(QString path, QObject *parent = nullptr);

    // Opens once the logged-in user's data is ready (or the login failed),
    // so that the page gets the login cookies.
    void openAtLoginReady();
    // False, with a line on standard error, when no web view module answers.
    bool open();

private:
    QString m_path;
    bool m_opened = false;
};
