/*
 * Joins an interim feed to a watch-list widget. Feed signals lead to slots that read the feed's
 * current tabs, rows and load state and push them into the widget; the widget's group and retry
 * signals go straight back to the feed. The other requests end in a log line and change no data.
 */
#include "ZRQuote/Components/ZRWatchListFeedView.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRQuote/WatchList/Feed/ZRWatchListInterimFeed.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"

#include <QVBoxLayout>

namespace {

constexpr auto kWatchListFeature = ZRWatchListWidget::Feature::kWatchList;

} // namespace

ZRWatchListFeedView::ZRWatchListFeedView(QWidget *parent)
    : QWidget(parent)
    , m_feed(new ZRWatchListInterimFeed(this))
    , m_widget(new ZRWatchListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_widget);
    connect(m_feed, &ZRWatchListInterimFeed::rowsChanged, this, &ZRWatchListFeedView::onRowsChanged);
    connect(m_feed, &ZRWatchListInterimFeed::loadStateChanged, this, &ZRWatchListFeedView::onLoadStateChanged);
    connect(m_widget, &ZRWatchListWidget::groupSelected, m_feed, &ZRWatchListInterimFeed::selectGroup);
    connect(m_widget, &ZRWatchListWidget::retryRequested, m_feed, &ZRWatchListInterimFeed::retry);
    // The connections only report later changes, so both slots run once here to show what the feed
    // already holds.
    logRequests();
    onLoadStateChanged();
    onRowsChanged();
}

ZRWatchListFeedView::~ZRWatchListFeedView() = default;

void ZRWatchListFeedView::onRowsChanged()
{
    // The model is built anew from the feed on each change, so nothing stale survives from the
    // last one.
    ZRWatchListViewModel model;
    model.groups = m_feed->groupTabs();
    model.rows = m_feed->rows();
    // The flag list is sized from the tabs: three tabs give three false values.
    m_widget->setGroupList(kWatchListFeature, model.groups, QList<bool>(model.groups.size(), false));
    m_widget->setViewModel(kWatchListFeature, model);
}

void ZRWatchListFeedView::onLoadStateChanged()
{
    m_widget->setLoadState(kWatchListFeature, m_feed->isLoading(), m_feed->isFailed());
}

void ZRWatchListFeedView::logRequests()
{
    connect(m_widget, &ZRWatchListWidget::sortRequested, this, [](int metric, bool ascending) {
        ZRLOG_INFO(Quote, "[watchlist] sort requested metric={} ascending={}", metric, ascending);
    });
    connect(m_widget, &ZRWatchListWidget::orderRequested, this, [](const QStringList &symbols) {
        ZRLOG_INFO(Quote, "[watchlist] order requested count={}", symbols.size());
    });
    // Serves the signals that carry just one symbol. The inner lambda stores the bare pointer, so
    // the text passed must outlive the connection, as a string literal does.
    const auto logSymbol = [this](auto signal, const char *what) {
        connect(m_widget, signal, this, [what](const QString &symbol) {
            ZRLOG_INFO(Quote, "[watchlist] {} requested symbol={}", what, symbol);
        });
    };
    logSymbol(&ZRWatchListWidget::removeRequested, "remove");
    logSymbol(&ZRWatchListWidget::pinRequested, "pin");
    logSymbol(&ZRWatchListWidget::unpinRequested, "unpin");
    logSymbol(&ZRWatchListWidget::tradeRequested, "trade");
    connect(m_widget, &ZRWatchListWidget::groupToggledRequested, this,
            [](const QString &symbol, int groupId, bool joined) {
                ZRLOG_INFO(Quote, "[watchlist] group toggle requested symbol={} group={} joined={}", symbol, groupId,
                           joined);
            });
}
