/*
 * Feeds the tick panel from the repository: signals come in, rows are built or updated from them,
 * and every path ends in one snapshot handed to the widget. The row list, its serial and market,
 * and the power and previous close belong together, since they decide whether the next report can
 * reuse rows.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickDataProvider.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRepository.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

namespace {

constexpr unsigned int kTextNoTicks = 31064;

} // namespace

ZRQuoteTickDataProvider::ZRQuoteTickDataProvider(ZRQuoteTickWidget *widget, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_repository(new ZRQuoteTickRepository)
{
    connect(m_repository, &ZRQuoteTickRepository::dataChanged, this, &ZRQuoteTickDataProvider::onRepositoryData);
    connect(m_repository, &ZRQuoteTickRepository::failed, this, &ZRQuoteTickDataProvider::onRepositoryFailed);
    if (widget)
        connect(widget, &ZRQuoteTickWidget::loadMoreRequested, m_repository, &ZRQuoteTickRepository::loadMore);
    publishSnapshot();
}

// The repository was created without a parent, so it is deleted here.
ZRQuoteTickDataProvider::~ZRQuoteTickDataProvider()
{
    delete m_repository;
}

void ZRQuoteTickDataProvider::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    dropRows();
    m_power = 0;
    m_prevClose = 0;
    m_loadingMore = false;
    m_reachedEarliest = false;
    // The repository's stop emits nothing, so the old code's rows leave the widget through the
    // publish below.
    if (m_active) {
        m_repository->stop();
        if (!m_code.isEmpty())
            m_repository->start(m_code);
    }
    publishSnapshot();
}

void ZRQuoteTickDataProvider::activate()
{
    if (m_active)
        return;
    m_active = true;
    // With a code nothing is published here; the widget changes when the repository reports.
    if (m_code.isEmpty())
        publishSnapshot();
    else
        m_repository->start(m_code);
}

void ZRQuoteTickDataProvider::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    m_repository->stop();
    dropRows();
    m_loadingMore = false;
}

void ZRQuoteTickDataProvider::dropRows()
{
    m_rows.clear();
    // Without a serial the next report builds its rows from scratch.
    m_rowSerial = -1;
}

void ZRQuoteTickDataProvider::republishSnapshot()
{
    publishSnapshot();
}

void ZRQuoteTickDataProvider::onRepositoryData(const QList<ZRTradeDetail> &ticks, int power, qint64 prevClose,
                                               bool loadingMore, bool reachedEarliest)
{
    const ZRMarketPrefix market = marketPrefixOfCode(m_code);
    const qint64 serial = qint64(m_repository->dataSerial());
    // The rows follow the repository's change when they are the rows of its last ticks.
    if (m_rowSerial >= 0 && serial == m_rowSerial + 1 && power == m_power && prevClose == m_prevClose
        && market == m_rowMarket)
        m_rows = updateTickRowList(m_rows, ticks, m_repository->lastChange(), power, prevClose, market);
    else
        m_rows = buildTickRows(ticks, power, prevClose, market);
    // Rows of serial 7 are updated at serial 8; had 8 been missed, 9 would rebuild them, because
    // its change describes only the step from 8.
    m_rowSerial = serial;
    m_rowMarket = market;
    m_power = power;
    m_prevClose = prevClose;
    m_loadingMore = loadingMore;
    m_reachedEarliest = reachedEarliest;
    publishSnapshot();
}

// Rows already built from pushes stay; without rows the empty text appears.
void ZRQuoteTickDataProvider::onRepositoryFailed()
{
    publishSnapshot();
}

void ZRQuoteTickDataProvider::publishSnapshot()
{
    if (!m_widget)
        return;
    ZRQuoteTickSnapshot snapshot;
    snapshot.rows = m_rows;
    if (snapshot.rows.isEmpty())
        snapshot.emptyText = IZRLang::tr(kTextNoTicks);
    snapshot.loadingMore = m_loadingMore;
    snapshot.reachedEarliest = m_reachedEarliest;
    m_widget->setSnapshot(snapshot);
}
