#include "ZRQuote/Components/ZRWatchListFeedView.h"

#include "ZRQuote/WatchList/Cells/ZRWatchListChangeCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"
#include "ZRQuote/WatchList/Feed/ZRWatchListInterimFeed.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kZRFeedRowHeight = 48;

} // namespace

ZRWatchListFeedView::ZRWatchListFeedView(QWidget *parent)
    : QWidget(parent)
    , m_feed(new ZRWatchListInterimFeed(this))
{
    auto *scroll = new ZROverlayScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    m_linesLayout = new QVBoxLayout(content);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    m_linesLayout->addStretch(1);
    scroll->setWidget(content);
    // The card paints the background in either skin (setWidget turned filling on).
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    connect(m_feed, &ZRWatchListInterimFeed::rowsChanged, this, &ZRWatchListFeedView::onRowsChanged);
    onRowsChanged();
}

ZRWatchListFeedView::~ZRWatchListFeedView() = default;

void ZRWatchListFeedView::setChangeStyle(ZRWatchListChangeStyle style)
{
    m_changeStyle = style;
    for (const Line &line : std::as_const(m_lines))
        line.change->setChangeStyle(style);
}

void ZRWatchListFeedView::onRowsChanged()
{
    m_rows = m_feed->rows();
    while (m_lines.size() > m_rows.size())
        delete m_lines.takeLast().host;
    QWidget *content = m_linesLayout->parentWidget();
    while (m_lines.size() < m_rows.size()) {
        Line line;
        line.host = new QWidget(content);
        line.host->setFixedHeight(kZRFeedRowHeight);
        line.symbol = new ZRWatchListSymbolCell(&m_rows, line.host, 0);
        line.price = new ZRWatchListPriceCell(&m_rows, line.host);
        line.change = new ZRWatchListChangeCell(&m_rows, line.host, m_changeStyle);
        auto *row = new QHBoxLayout(line.host);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(line.symbol, 2);
        row->addWidget(line.price, 1);
        row->addWidget(line.change, 1);
        m_linesLayout->insertWidget(int(m_lines.size()), line.host);
        m_lines.append(line);
    }
    for (int i = 0; i < m_lines.size(); ++i) {
        m_lines[i].symbol->setRow(i);
        m_lines[i].price->setRow(i);
        m_lines[i].change->setRow(i);
    }
}
