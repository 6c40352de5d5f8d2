#pragma once

#include <QHeaderView>
#include <QTest>

namespace zrtest {

// A real left click in the middle of a header section, where it is shown now.
inline void clickHeaderSection(QHeaderView *header, int section)
{
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->viewport()->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace zrtest
