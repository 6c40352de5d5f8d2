/*
 * Sets a fixed width on a widget if both are usable.
 */
#include "ZRStdUI/Prefs/ZRAnim.h"

#include <QWidget>

void zranim::applyWidth(QWidget *widget, int width)
{
    if (widget && width > 0)
        widget->setFixedWidth(width);
}
