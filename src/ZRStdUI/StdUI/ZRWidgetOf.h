#pragma once

#include <QObject>
#include <QWidget>

// The widget an object of any library of the process is, or null: for
// application-wide event filters. The question goes through Qt's own
// meta-object code, never a call on the object itself: Qt WebEngine builds its
// objects without type information, and UndefinedBehaviorSanitizer's type
// check (vptr) reports any call on them.
inline QWidget *zrWidgetOf(QObject *object)
{
    return static_cast<QWidget *>(QWidget::staticMetaObject.cast(object));
}

inline const QWidget *zrWidgetOf(const QObject *object)
{
    return static_cast<const QWidget *>(QWidget::staticMetaObject.cast(object));
}
