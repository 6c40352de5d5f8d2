/*
 * Holds the current code, the last statistics and a failure flag, and builds from them the
 * snapshot handed to the panel. The timer, activation and a code change ask the repository for
 * data; its two signals update the state and publish again. Switching off or changing the code
 * cancels first, so a reply for the old code cannot fill the rows of the new one.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsDataProvider.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRepository.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

namespace {

constexpr unsigned int kTextNoTradestats = 31077;
constexpr unsigned int kTextTradestatsFailed = 31078;

} // namespace

ZRQuoteTradestatsDataProvider::ZRQuoteTradestatsDataProvider(ZRQuoteTickWidget *tickPanel, QObject *parent)
    : QObject(parent)
    , m_tickWidget(tickPanel)
    , m_repository(new ZRQuoteTradestatsRepository)
    , m_pollTimer(this)
{
    connect(m_repository, &ZRQuoteTradestatsRepository::dataChanged, this, [this](const ZRTradestats &stats) {
        m_stats = stats;
        m_lastFailed = false;
        publishSnapshot();
    });
    connect(m_repository, &ZRQuoteTradestatsRepository::failed, this, [this] {
        // The last statistics are kept, so the next snapshot still carries their rows along with
        // the failure text.
        m_lastFailed = true;
        publishSnapshot();
    });
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &ZRQuoteTradestatsDataProvider::onTimeout);
    // Gives the panel its empty text before any request has been made.
    publishSnapshot();
}

ZRQuoteTradestatsDataProvider::~ZRQuoteTradestatsDataProvider()
{
    // The repository was created without a parent, so it is deleted here; replies that arrive
    // later find its guard pointer null.
    delete m_repository;
}

void ZRQuoteTradestatsDataProvider::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        ZRLOG_INFO(Quote, "[tradestats] polling ON code={} interval={}ms", m_code, kPollIntervalMs);
        // Without a code the timer stays off, and setCode starts it once a code arrives.
        if (!m_code.isEmpty()) {
            m_pollTimer.start();
            m_repository->refresh(m_code);
        }
        return;
    }
    m_pollTimer.stop();
    m_repository->cancel();
    ZRLOG_INFO(Quote, "[tradestats] polling OFF code={}", m_code);
}

void ZRQuoteTradestatsDataProvider::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    m_stats = ZRTradestats();
    m_lastFailed = false;
    // Has to come before refresh, which notes the current generation: cancelling afterwards would
    // make the new request stale as well.
    m_repository->cancel();
    if (m_active && !m_code.isEmpty()) {
        // Restarts a running timer, so the next poll comes a full interval after this request.
        m_pollTimer.start();
        m_repository->refresh(m_code);
    }
    publishSnapshot();
}

void ZRQuoteTradestatsDataProvider::republishSnapshot()
{
    publishSnapshot();
}

void ZRQuoteTradestatsDataProvider::onTimeout()
{
    if (!m_active)
        return;
    ZRLOG_INFO(Quote, "[tradestats] poll refresh code={}", m_code);
    m_repository->refresh(m_code);
}

void ZRQuoteTradestatsDataProvider::publishSnapshot()
{
    if (!m_tickWidget)
        return;
    ZRQuoteTradestatsSnapshot snapshot;
    snapshot.rows = buildTradestatsSnapshot(m_stats, marketPrefixOfCode(m_code));
    // A failure sets its text even when rows remain; otherwise the text is set only for an empty
    // list.
    if (m_lastFailed)
        snapshot.emptyText = IZRLang::tr(kTextTradestatsFailed);
    else if (snapshot.rows.isEmpty())
        snapshot.emptyText = IZRLang::tr(kTextNoTradestats);
    m_tickWidget->setTradestatsSnapshot(snapshot);
}
