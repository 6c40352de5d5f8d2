/*
 * Replaces the standard model's drag formats with a single one, whose bytes come from
 * ZRTableModel::encodeRows, so item tables and that model share one row encoding.
 */
#include "ZRStdUI/StdUI/ZRItemModel.h"

#include "ZRStdUI/StdUI/ZRTableModel.h"

#include <QMimeData>

ZRItemModel::ZRItemModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

ZRItemModel::ZRItemModel(int rows, int columns, QObject *parent)
    : QStandardItemModel(rows, columns, parent)
{
}

ZRItemModel::~ZRItemModel() = default;

QString ZRItemModel::dragDropFormat()
{
    return QStringLiteral("application/x-zr-tableview-items");
}

QStringList ZRItemModel::mimeTypes() const
{
    return {dragDropFormat()};
}

QMimeData *ZRItemModel::mimeData(const QModelIndexList &indexes) const
{
    // Ownership passes to the caller, which by Qt's convention is the drag.
    auto *mime = new QMimeData;
    mime->setData(dragDropFormat(), ZRTableModel::encodeRows(indexes));
    return mime;
}
