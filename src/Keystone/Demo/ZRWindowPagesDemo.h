#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRMainWindow;

// --demo=window-pages: the main window's own pages over the logged-in
// services: the home page (the platform's H5 home page), the trade page with
// the account's figures, lists and the ticket, the title bar's search list
// for "tengxun", and the notification area with a platform notice and, once
// today's done orders hold a fill, that fill's notice, as their messages
// bring them.
class ZRWindowPagesDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRMainWindow> m_window;
    qint64 m_noticesPosted = 0; // one platform notice a walk
};
