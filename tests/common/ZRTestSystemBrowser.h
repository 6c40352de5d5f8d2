#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the system browser while it lives: every http(s) address the
// process hands to QDesktopServices lands in `opened` instead.
class ZRTestSystemBrowser : public QObject
{
    Q_OBJECT
public:
    ZRTestSystemBrowser();
    ~ZRTestSystemBrowser() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url);
};
