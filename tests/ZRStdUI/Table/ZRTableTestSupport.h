#pragma once

// Fixture colours and pixel helpers for the table tests.

#include "../StdUI/ZRStdUITestSupport.h"

#include "ZRStdUI/StdUI/ZRTableView.h"

#include <QColor>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

// Reaches the view's private state and protected drag operations for the tests.
struct ZRTableViewPeer
{
    static void setHover(ZRTableView &view, const QModelIndex &index) { view.m_hoverIndex = index; }
    static bool isWidgetCellColumn(const ZRTableView &view, int column)
    {
        return view.m_widgetCellColumns.contains(column);
    }
    static QSet<int> openWidgetRows(const ZRTableView &view) { return view.openWidgetCellRows(); }
    static QWidget *scrollBand(const ZRTableView &view) { return view.m_scrollBand; }
    // As startDrag does before QDrag::exec: the payload of the view's own drag.
    static QMimeData *beginDrag(ZRTableView &view, const QList<QModelIndex> &rows)
    {
        QMimeData *mime = view.model()->mimeData(rows);
        view.m_dragMimeData = mime;
        return mime;
    }
    static bool drop(ZRTableView &view, const QMimeData *mime, const QPoint &pos)
    {
        QDropEvent event(QPointF(pos), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        view.dropEvent(&event);
        return event.isAccepted();
    }
    static QPixmap dragImage(const ZRTableView &view, const QList<QModelIndex> &rows, QRect *rect)
    {
        return view.renderToPixmap(rows, rect);
    }
};

namespace zrtest {

const QColor kCellText(0x10, 0x20, 0x30);
const QColor kCellAnti(0xF0, 0xE0, 0xD0);
const QColor kLink(0x00, 0x00, 0xFF);
// Bars and tags: not the link colour, which is for link text alone.
const QColor kAccent(0x60, 0x00, 0xC0);
const QColor kTrack(0xC0, 0xC0, 0xC0);
const QColor kButton(0xFF, 0x80, 0x00);
const QColor kRise(0xFF, 0x00, 0x00);
const QColor kFall(0x00, 0xC0, 0x00);
const QColor kFlat(0x80, 0x80, 0x80);
const QColor kHeaderBg(0xFF, 0xFF, 0xFF);
const QColor kHeaderBorder(0x00, 0xFF, 0xFF);
const QColor kHeaderText(0x40, 0x00, 0x40);
const QColor kIconHighlight(0xFF, 0x00, 0xFF);
const QColor kIconH2(0x00, 0x60, 0x00);
const QColor kIconH1(0x00, 0x00, 0xAA);

inline QByteArray tableColorMap()
{
    return "<m><color name=\"ct-text-h1\">#102030</color><color name=\"ct-text-anti\">#F0E0D0</color>"
           "<color name=\"ct-text-link\">#0000FF</color><color name=\"ct-block-accent\">#6000C0</color>"
           "<color name=\"ct-line-h2\">#C0C0C0</color>"
           "<color name=\"ct-block-highlight\">#FF8000</color><color name=\"ct-text-trends-red\">#FF0000</color>"
           "<color name=\"ct-text-trends-green\">#00C000</color><color name=\"ct-text-trends-stable\">#808080</color>"
           "<color name=\"ct-text-highlight\">#FFA500</color><color name=\"ct-block-page\">#FFFFFF</color>"
           "<color name=\"ct-line-list\">#00FFFF</color><color name=\"ct-text-h3\">#400040</color></m>";
}

inline QByteArray iconColors(const char *h1)
{
    return QByteArray("<m><icon name=\"ct-icon-highlight\"><color name=\"normal\">#FF00FF</color></icon>"
                      "<icon name=\"ct-icon-h2\"><color name=\"normal\">#006000</color></icon>"
                      "<icon name=\"ct-icon-h1\"><color name=\"normal\">")
           + h1 + "</color></icon></m>";
}

// Colour tables, and the two sort arrows (up in the top half, down in the bottom half).
inline void loadTableFixture(const QTemporaryDir &dir, const char *iconH1 = "#0000AA")
{
    useImageFolder(dir);
    loadTables(dir, tableColorMap(), "<s/>", iconColors(iconH1));
    writeFile(dir.filePath("icon_sort_indicator_up_6x10.svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"10\"><rect width=\"6\" height=\"5\" "
              "fill=\"#000000\"/></svg>");
    writeFile(dir.filePath("icon_sort_indicator_down_6x10.svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"10\"><rect y=\"5\" width=\"6\" "
              "height=\"5\" fill=\"#000000\"/></svg>");
}

// A test with the table fixture loaded from its own folder.
class TableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        loadTableFixture(dir);
    }
    QTemporaryDir dir;
};

// The bounding box of the mostly covered pixels whose own colour (before
// coverage) is near a colour; null when there is none.
inline QRect inkOf(const QImage &source, const QColor &color, int tolerance = 24)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) >= 160 && near(qRgb(qRed(p), qGreen(p), qBlue(p)), color, tolerance))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The bounding box of every pixel that is not transparent.
inline QRect inkOf(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace zrtest
