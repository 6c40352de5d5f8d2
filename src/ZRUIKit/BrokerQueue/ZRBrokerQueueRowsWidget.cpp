/*
 * Paints two columns of queue rows straight from the lists last given to setRows(), with no child
 * widgets. paintEvent() turns the exposed rectangle into a row range and passes it to paintSide()
 * once per side. Broker names are looked up during painting, so a repaint is enough to show names
 * that arrived later. setRows() asks for a repaint but not for a new height, which stays with the
 * caller.
 */
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowsWidget.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kBrokerRowsPreferredWidth = 390;
constexpr int kBrokerRowAlpha = 25;
// Counted from the row's left edge plus the id's width; as the id itself starts 8 pixels in, 6
// pixels show between id and name.
constexpr int kBrokerNameGap = 14;

} // namespace

ZRBrokerQueueRowsWidget::ZRBrokerQueueRowsWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ZRBrokerQueueRowsWidget::~ZRBrokerQueueRowsWidget() = default;

void ZRBrokerQueueRowsWidget::setRows(const QList<ZRBrokerQueueRowItem> &bid, const QList<ZRBrokerQueueRowItem> &ask)
{
    m_bid = bid;
    m_ask = ask;
    update();
}

int ZRBrokerQueueRowsWidget::rowCount() const
{
    return int(qMax(m_bid.size(), m_ask.size()));
}

QSize ZRBrokerQueueRowsWidget::sizeHint() const
{
    return QSize(kBrokerRowsPreferredWidth, rowCount() * kRowHeight);
}

void ZRBrokerQueueRowsWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int columnWidth = qMax(0, (width() - 32) / 2);
    // Only the rows the scroll area shows: 10 of up to 40.
    const QRect exposed = event->rect();
    // An exposed rectangle from y = 64 to 383 gives first = 2 and end = 11 + 1 = 12, so rows 2 to
    // 11 are painted.
    const int first = qMax(0, exposed.top() / kRowHeight);
    const int end = qMin(rowCount(), exposed.bottom() / kRowHeight + 1);
    paintSide(painter, 16, columnWidth, true, m_bid, first, end);
    paintSide(painter, 16 + columnWidth, columnWidth, false, m_ask, first, end);
}

void ZRBrokerQueueRowsWidget::paintSide(QPainter &painter, int left, int columnWidth, bool bid,
                                        const QList<ZRBrokerQueueRowItem> &rows, int first, int end)
{
    const QColor textColour = zrColorOf(QStringLiteral("ct-text-h1"));
    QColor fill = zrColorOf(QLatin1String(ZRTrendColor::blockTokenOf(bid ? kZRTrendUp : kZRTrendDown)));
    fill.setAlpha(kBrokerRowAlpha);
    QFont rowFont = font();
    rowFont.setPixelSize(13);
    const QFontMetrics metrics(rowFont);
    painter.setFont(rowFont);
    painter.setPen(textColour);
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    for (int i = first; i < end; ++i) {
        const QRect row(left, i * kRowHeight, columnWidth, kRowHeight);
        // The tint comes before the size check, so the shorter side is filled down to the longer
        // one's last row.
        painter.fillRect(row, fill);
        if (i >= rows.size())
            continue;
        const ZRBrokerQueueRowItem &item = rows.at(i);
        const int boxLeft = row.left() + 8;
        const int boxEnd = qMax(boxLeft, row.right() - 7);
        const QRect box(boxLeft, row.top() + 6, boxEnd - boxLeft, 20);
        if (item.kind == ZRBrokerQueueRowItem::kSpreadMarker) {
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, brokerQueueSpreadText(item.spread));
            continue;
        }
        if (item.brokerId.isEmpty())
            continue;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, item.brokerId);
        const QString name = service ? service->brokerName(item.brokerId) : QString();
        if (name.isEmpty())
            continue;
        const int idAdvance = metrics.horizontalAdvance(item.brokerId);
        // With left = 16, a 179 pixel column and an id 28 wide, boxEnd is 187 and the room 187 -
        // 16 - 28 - 14 = 129. Without room left, the id stands alone.
        const int room = boxEnd - row.left() - idAdvance - kBrokerNameGap;
        if (room <= 0)
            continue;
        painter.drawText(QRect(row.left() + idAdvance + kBrokerNameGap, row.top() + 6, room, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(name, Qt::ElideRight, room));
    }
}
