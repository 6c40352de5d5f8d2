/*
 * Supplies a paint that draws nothing, so a section painted through this base class itself stays
 * without content.
 */
#include "ZRStdUI/StdUI/ZRHeaderSectionDelegate.h"

ZRHeaderSectionDelegate::ZRHeaderSectionDelegate(QObject *parent)
    : QObject(parent)
{
}

ZRHeaderSectionDelegate::~ZRHeaderSectionDelegate() = default;

void ZRHeaderSectionDelegate::paint(QPainter *, const QStyleOptionHeader &, const ZRTableViewHorizontalHeader *,
                                    int) const
{
}
