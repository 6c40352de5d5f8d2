/*
 * Makes an already polished widget match its style rules again by unpolishing first.
 */
#include "ZRStdUI/Theme/ZRRepolish.h"

#include <QStyle>
#include <QWidget>

void zrRepolish(QWidget *widget)
{
    if (!widget || !widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
