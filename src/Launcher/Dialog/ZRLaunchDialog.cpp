/*
 * Implements the two C entries over Qt; the box runs under a QApplication that lives only for that
 * call.
 */
#include "Launcher/Dialog/ZRLaunchDialog.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QString>

#include <cstring>

bool ZRLaunchDialogLocaleName(char *buffer, size_t size)
{
    const QByteArray name = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')).toUtf8();
    // The terminating zero is copied too, so "zh-CN" needs a size of at least 6.
    if (!buffer || size_t(name.size()) >= size)
        return false;
    std::memcpy(buffer, name.constData(), size_t(name.size()) + 1);
    return true;
}

void ZRLaunchDialogShow(const char *title, const char *text)
{
    // QApplication keeps references to argc and argv, so they must outlive it.
    int argc = 1;
    char name[] = "Velmora";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(title), QString::fromUtf8(text), QMessageBox::Ok);
    box.exec();
}
