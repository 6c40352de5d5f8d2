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
    if (area.width() < 48 || area.height() <= 11)
        return;
    const QString value = cellData(index).toString();
    QFont font = option.font;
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
    const QVariant value = cellData(index);
    QImage image;
    if (value.canConvert<QImage>() && value.typeId() == QMetaType::QImage)
        image = value.value<QImage>();
    else if (value.typeId() == QMetaType::QPixmap)
        image = value.value<QPixmap>().toImage();
    else if (value.typeId() == QMetaType::QIcon)
        image = value.value<QIcon>().pixmap(64, 64).toImage();
    const int height = option.rect.height() - 8;
    if (image.isNull() || height <= 0)
        return;
    const QImage scaled = image.scaledToHeight(height, Qt::SmoothTransformation);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const int y = option.rect.top() + (option.rect.height() - scaled.height()) / 2;
    painter->drawImage(QPoint(option.rect.left() + 8, y), scaled);
    painter->restore();
}

void ZRPerfDemoSwitchRenderer::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *toggle = qobject_cast<ZRSwitch *>(editor))
        toggle->setChecked(index.data(Qt::EditRole).toBool());
}

void ZRPerfDemoSwitchRenderer::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
}

void ZRPerfDemoSwitchRenderer::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    QRect rect(QPoint(), editor->sizeHint());
    rect.moveCenter(option.rect.center());
    editor->setGeometry(rect);
}

void ZRPerfDemoSwitchRenderer::paintContent(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}
