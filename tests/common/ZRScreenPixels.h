#pragma once

#include <QImage>
#include <QScreen>
#include <QWidget>

// What a shown window holds on screen (the offscreen platform grabs its
// backing store) and what a full repaint of it draws. The two agree when
// every change repainted all it had to, however little it repainted.
inline QImage zrWindowOnScreen(QWidget *window)
{
    return window->screen()
        ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage zrWindowRepainted(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
