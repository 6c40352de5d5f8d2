#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include <QEvent>
#include <QPoint>
#include <QString>

class QWidget;
class ZROrderListWidget;

// What a person does with keyboard and mouse, as the demos' walks do it:
// events sent to the widgets, never calls into the services.

// A key pressed and released on `target`.
KEYSTONEDEMO_EXPORT void zrDemoKey(QWidget *target, int key, const QString &text = QString());
// Text typed character by character into the field, which takes the focus.
KEYSTONEDEMO_EXPORT void zrDemoType(QWidget *field, const QString &text);
// A left-button mouse event at `at` in `target`: a press or a move holds the
// button, a release lets it go.
KEYSTONEDEMO_EXPORT void zrDemoMouse(QWidget *target, QEvent::Type type, const QPointF &at);
// A left click (press and release) at `at` in the widget's coordinates.
KEYSTONEDEMO_EXPORT void zrDemoClick(QWidget *target, const QPoint &at);
// A click on link `link` (0 the first) of an open order's action cell in the
// order list, at the table's row `row`; false when there is no such link.
KEYSTONEDEMO_EXPORT bool zrDemoClickOrderLink(ZROrderListWidget *list, int row, int link);
