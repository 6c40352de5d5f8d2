/*
 * Cell renderers for a table demo: a pair of trend buttons, a thumbnail and a switch. The first
 * two paint straight from the cell's data, and the thumbnail keeps its scaled pictures in a cache
 * between paints. The switch paints nothing itself and works through an editor widget that it
 * fills and places.
 */
#include "ZRStdUI/TableDemo/ZRPerfDemoRenderers.h"

#include "ZRStdUI/StdUI/ZRSwitch.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void ZRPerfDemoTrendButtonsRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    const QRect area = option.rect.adjusted(8, 6, -8, -6);
    // Cells too small for two readable boxes stay empty. A 120 x 36 cell leaves 104 x 24, so each
    // box is (104 - 6) / 2 = 49 wide.
    if (area.width() < 48 || area.height() <= 11)
        return;
    const QString value = cellData(index).toString();
    QFont font = option.font;
    // A font sized in pixels reports a point size of -1, so it ends up at the minimum of 8 points.
    font.setPointSizeF(qMax(8.0, font.pointSizeF() - 1));
    const int boxWidth = (area.width() - 6) / 2;
    struct Box { QString text; QString fill; };
    const Box boxes[2] = {{QStringLiteral("涨"), QStringLiteral("ct-text-trends-red")},
                          {QStringLiteral("跌"), QStringLiteral("ct-text-trends-green")}};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font);
    for (int i = 0; i < 2; ++i) {
        const QRect box(area.left() + i * (boxWidth + 6), area.top(), boxWidth, area.height());
        // A value that matches neither text leaves both boxes in the neutral colour.
        const bool on = value == boxes[i].text;
        QPainterPath path;
        path.addRoundedRect(QRectF(box), 6, 6);
        painter->fillPath(path, zrColorOf(on ? boxes[i].fill : QStringLiteral("ct-line-h2")));
        painter->setPen(zrColorOf(on ? QStringLiteral("ct-text-anti") : QStringLiteral("ct-text-h3")));
        painter->drawText(box, Qt::AlignCenter, boxes[i].text);
    }
    painter->restore();
}

void ZRPerfDemoThumbnailRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    const int height = option.rect.height() - 8;
    if (height <= 0)
        return;
    const QImage scaled = scaledPicture(cellData(index), height);
    if (scaled.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const int y = option.rect.top() + (option.rect.height() - scaled.height()) / 2;
    painter->drawImage(QPoint(option.rect.left() + 8, y), scaled);
    painter->restore();
}

QImage ZRPerfDemoThumbnailRenderer::scaledPicture(const QVariant &value, int height) const
{
    // Enough for the demo's eight pictures at a few row heights.
    constexpr std::size_t kMaxScaled = 32;
    // The cache key joins the type, the picture's cacheKey and the height, so an unchanged picture
    // is scaled once per height, and equal ids from different classes stay apart. Any other type
    // yields a null image, and the cell draws nothing.
    const int type = value.typeId();
    qint64 source = 0;
    if (type == QMetaType::QImage)
        source = value.value<QImage>().cacheKey();
    else if (type == QMetaType::QPixmap)
        source = value.value<QPixmap>().cacheKey();
    else if (type == QMetaType::QIcon)
        source = value.value<QIcon>().cacheKey();
    else
        return {};
    const std::tuple<int, qint64, int> key{type, source, height};
    if (const auto it = m_scaled.find(key); it != m_scaled.end())
        return it->second;

    QImage image;
    if (type == QMetaType::QImage)
        image = value.value<QImage>();
    else if (type == QMetaType::QPixmap)
        image = value.value<QPixmap>().toImage();
    else
        image = value.value<QIcon>().pixmap(64, 64).toImage();
    if (image.isNull())
        return {};
    // A full cache is emptied as a whole instead of tracking which entry is oldest; pictures
    // already returned are values of their own and stay valid.
    if (m_scaled.size() >= kMaxScaled)
        m_scaled.clear();
    return m_scaled.emplace(key, image.scaledToHeight(height, Qt::SmoothTransformation)).first->second;
}

void ZRPerfDemoSwitchRenderer::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Editors of another class are left untouched.
    if (auto *toggle = qobject_cast<ZRSwitch *>(editor))
        toggle->setChecked(index.data(Qt::EditRole).toBool());
}

// Deliberately writes nothing, so committing the editor doesn't change the model through this
// renderer.
void ZRPerfDemoSwitchRenderer::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
}

void ZRPerfDemoSwitchRenderer::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    // The switch keeps its preferred size and is centred, not stretched over the cell.
    QRect rect(QPoint(), editor->sizeHint());
    rect.moveCenter(option.rect.center());
    editor->setGeometry(rect);
}

void ZRPerfDemoSwitchRenderer::paintContent(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}
