#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// A number in fixed notation with a set count of decimals, right-aligned; a
// value that is not a number shows its text.
class ZRSTDUI_EXPORT ZRCellNumberRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellNumberRenderer(int decimals = 2, QObject *parent = nullptr);
    ~ZRCellNumberRenderer() override;

    void setDecimals(int decimals);
    int decimals() const;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The shown text; ok tells whether the value was a number.
    QString numberText(const QVariant &value, double *number, bool *ok) const;

private:
    int m_decimals;
};
