#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class ZRDefaultDelegate;

// Builds a live widget for one cell; the argument is the widget's parent.
using ZRWidgetFactory = std::function<QWidget *(QWidget *)>;

// One column of an adapter-backed ZRTableView, applied by logical index.
struct ZRSTDUI_EXPORT ZRTableColumn
{
    QString title;
    int column = 0;
    int width = 100;
    int minWidth = 0;  // above 0: the header's minimum section size
    int maxWidth = -1; // above 0: the header's maximum section size
    bool visible = true;
    bool sortable = false;
    int resizeMode = 2; // 0 interactive, 1 and 2 stretch, anything else keeps the mode
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QMargins> headerPadding; // absent: the header's own padding
    std::optional<QMargins> cellPadding;   // absent: the table's default cell padding
    ZRDefaultDelegate *delegate = nullptr; // not owned
    ZRWidgetFactory widgetFactory;         // set: a live widget per row
};
