#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>

class QPainter;
class QStyleOptionHeader;
class ZRTableViewHorizontalHeader;

// Paints one header section in place of the header's title and sort arrow.
class ZRSTDUI_EXPORT ZRHeaderSectionDelegate : public QObject
{
    Q_OBJECT
public:
    explicit ZRHeaderSectionDelegate(QObject *parent = nullptr);
    ~ZRHeaderSectionDelegate() override;

    // The option's rect is the section, its alignment the section's alignment.
    virtual void paint(QPainter *painter, const QStyleOptionHeader &option,
                       const ZRTableViewHorizontalHeader *header, int logicalIndex) const;
};
