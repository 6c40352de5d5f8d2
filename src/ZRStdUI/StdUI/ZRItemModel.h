#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QStandardItemModel>

// The standard item model with the table's row-drag payload, for tables that
// run over plain items.
class ZRSTDUI_EXPORT ZRItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit ZRItemModel(QObject *parent = nullptr);
    ZRItemModel(int rows, int columns, QObject *parent = nullptr);
    ~ZRItemModel() override;

    static QString dragDropFormat();
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
};
