/*
 * Looks up the row and the metric in the shared snapshot list at paint time and draws the text
 * prepared there.
 */
#include "ZRQuote/WatchList/Table/ZRWatchListMetricRenderer.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

ZRWatchListMetricRenderer::ZRWatchListMetricRenderer(int metricId, const QList<ZRWatchListRowSnapshot> *rows,
                                                     QObject *parent)
    : ZRTableCellRenderer(parent)
    , m_metricId(metricId)
    , m_rows(rows)
{
}

ZRWatchListMetricRenderer::~ZRWatchListMetricRenderer() = default;

void ZRWatchListMetricRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const int row = index.row();
    if (!m_rows || row < 0 || row >= m_rows->size())
        return;
    const ZRWatchListRowSnapshot &r = m_rows->at(row);
    // The texts are indexed by metric id itself, without taking off kFirstMetricId: id 2 reads
    // metricTexts[2].
    if (m_metricId < 0 || m_metricId >= r.metricTexts.size())
        return;
    const QString &text = r.metricTexts.at(m_metricId);
    if (text.isEmpty())
        return;
    QFont font = option.font;
    font.setPixelSize(12);
    font.setFamilies({QStringLiteral("MiNum"), QStringLiteral("Microsoft YaHei")});
    QString token = QStringLiteral("ct-text-h1");
    // A missing or unset trend keeps the plain text colour, while a set value other than 1 or 2
    // takes the flat colour.
    if (m_metricId < r.metricTrends.size() && r.metricTrends.at(m_metricId)) {
        const int trend = *r.metricTrends.at(m_metricId);
        token = QString::fromLatin1(
            ZRTrendColor::colorTokenOf(trend == 1 ? kZRTrendUp : (trend == 2 ? kZRTrendDown : kZRTrendFlat)));
    }
    painter->save();
    drawElidedText(painter, option.rect, text, zrColorOf(token), Qt::AlignRight | Qt::AlignVCenter, font);
    painter->restore();
}
