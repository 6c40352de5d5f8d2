/*
 * Fills its whole rectangle at each paint, as the opaque-paint attribute demands, and takes
 * neither mouse nor focus.
 */
#include "ZRWebView/WebView/ZRWebViewLoadVeil.h"

#include <QPainter>

ZRWebViewLoadVeil::ZRWebViewLoadVeil(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ZRWebViewLoadVeil::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_color.value());
}
