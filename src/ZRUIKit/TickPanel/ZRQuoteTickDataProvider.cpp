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

ZRQuoteTickDataProvider::~ZRQuoteTickDataProvider()
{
    delete m_repository;
}

void ZRQuoteTickDataProvider::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    m_trades.clear();
    m_power = 0;
    m_prevClose = 0;
    m_loadingMore = false;
    m_reachedEarliest = false;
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
    m_trades.clear();
    m_loadingMore = false;
}

void ZRQuoteTickDataProvider::republishSnapshot()
{
    publishSnapshot();
}

void ZRQuoteTickDataProvider::onRepositoryData(const QList<ZRTradeDetail> &ticks, int power, qint64 prevClose,
                                               bool loadingMore, bool reachedEarliest)
{
    m_trades = ticks;
    m_power = power;
    m_prevClose = prevClose;
    m_loadingMore = loadingMore;
    m_reachedEarliest = reachedEarliest;
    publishSnapshot();
}

void ZRQuoteTickDataProvider::onRepositoryFailed()
{
    publishSnapshot();
}

void ZRQuoteTickDataProvider::publishSnapshot()
{
    if (!m_widget)
        return;
    const ZRMarketPrefix market = marketPrefixOfCode(m_code);
    if (m_power == m_rowPower && m_prevClose == m_rowPrevClose && market == m_rowMarket)
        m_rows = updateTickRows(m_rowTicks, m_rows, m_trades, m_power, m_prevClose, market);
    else
        m_rows = buildTickRows(m_trades, m_power, m_prevClose, market);
    m_rowTicks = m_trades;
    m_rowPower = m_power;
    m_rowPrevClose = m_prevClose;
    m_rowMarket = market;

    ZRQuoteTickSnapshot snapshot;
    snapshot.rows = m_rows;
    if (snapshot.rows.isEmpty())
        snapshot.emptyText = IZRLang::tr(kTextNoTicks);
    snapshot.loadingMore = m_loadingMore;
    snapshot.reachedEarliest = m_reachedEarliest;
    m_widget->setSnapshot(snapshot);
}
