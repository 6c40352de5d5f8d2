#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One entry of the data row the top bar shows for the bar or minute under
// the cross line: a caption text, the formatted value and the colour token
// the value is drawn in.
struct ZRChartDataSeg
{
    QString label;
    QString value;
    QString colorToken;

    friend bool operator==(const ZRChartDataSeg &a, const ZRChartDataSeg &b)
    {
        return a.label == b.label && a.value == b.value && a.colorToken == b.colorToken;
    }
    friend bool operator!=(const ZRChartDataSeg &a, const ZRChartDataSeg &b) { return !(a == b); }
};

using ZRChartDataRow = QList<ZRChartDataSeg>;

Q_DECLARE_METATYPE(ZRChartDataRow)
