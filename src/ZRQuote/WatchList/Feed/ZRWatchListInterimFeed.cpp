/*
 * Follows the login state and turns the fetched groups and the repository's brief quotes into row
 * snapshots. start() fetches the groups, its answer fills the code, pin and held sets, and
 * subscribeShown() subscribes the codes and requests their quotes. Repository updates and quote
 * answers lead to rebuild(), which makes all rows anew and emits rowsChanged(). start() and stop()
 * each raise m_generation, and a callback carrying an older number does nothing.
 */
#include "ZRQuote/WatchList/Feed/ZRWatchListInterimFeed.h"

#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr int kZRAllGroupId = 0;
constexpr int kZRHeldGroupId = 8;

} // namespace

ZRWatchListInterimFeed::ZRWatchListInterimFeed(QObject *parent)
    : QObject(parent)
    , m_repository(new ZRWatchListRepository(this))
{
    IZRMessageDispatch::bind(kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { start(); }, this);
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { stop(); }, this);
    // Connected before start() can run, so that no update following the first fetch is missed.
    connect(m_repository, &ZRWatchListRepository::briefQuotesUpdated, this, &ZRWatchListInterimFeed::rebuild);
    connect(m_repository, &ZRWatchListRepository::marketStatusUpdated, this, &ZRWatchListInterimFeed::rebuild);
    const IZRUserDataService *user = IZRUserDataService::instance();
    // With the user already logged in, the feed starts here instead of waiting for a login
    // message.
    if (user && user->hasUserInfo())
        start();
}

ZRWatchListInterimFeed::~ZRWatchListInterimFeed()
{
    IZRMessageDispatch::unBind(this);
}

QStringList ZRWatchListInterimFeed::shownCodes(const ZRWatchListGroups &groups)
{
    const QList<ZRSecuGroup> &all = groups.parsedGroups;
    auto group = std::find_if(all.cbegin(), all.cend(),
                              [](const ZRSecuGroup &g) { return g.group_id == kZRAllGroupId; });
    // Without group 0 the first group not hidden stands in; with neither, the list is empty and no
    // rows are made.
    if (group == all.cend())
        group = std::find_if(all.cbegin(), all.cend(), [](const ZRSecuGroup &g) { return !g.group_hidden; });
    return group == all.cend() ? QStringList() : codesOf(*group);
}

QStringList ZRWatchListInterimFeed::codesOf(const ZRSecuGroup &group)
{
    QStringList codes;
    for (const ZRSecuId &stock : group.stocks) {
        const ZRWatchListMarket market = zrWatchListMarketOf(stock.symbol);
        // A code listed twice in a group is kept once, at its first place; codes of other markets
        // are dropped.
        if ((market == kZRWatchListMarketHk || market == kZRWatchListMarketUs) && !codes.contains(stock.symbol))
            codes.append(stock.symbol);
    }
    return codes;
}

QList<ZRWatchListGroupTab> ZRWatchListInterimFeed::groupTabs() const
{
    QList<ZRWatchListGroupTab> tabs;
    tabs.reserve(m_groups.size());
    for (const ZRSecuGroup &group : m_groups) {
        ZRWatchListGroupTab tab;
        tab.id = group.group_id;
        tab.name = group.group_name;
        // Counted through codesOf(), the same filter that selectGroup() uses, so the number
        // matches the rows the tab opens.
        tab.count = int(codesOf(group).size());
        tab.selected = group.group_id == m_selectedGroup;
        tab.isDefault = group.group_id == kZRAllGroupId;
        tab.isSystem = group.group_id < 9;
        tabs.append(tab);
    }
    return tabs;
}

void ZRWatchListInterimFeed::selectGroup(int groupId)
{
    const auto group = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                    [groupId](const ZRSecuGroup &g) { return g.group_id == groupId; });
    // Choosing the current group again returns here, without a new subscription or request.
    if (group == m_groups.cend() || groupId == m_selectedGroup)
        return;
    m_selectedGroup = groupId;
    m_codes = codesOf(*group);
    subscribeShown();
}

void ZRWatchListInterimFeed::setLoadState(bool loading, bool failed)
{
    // Emits on a real change only: a first start() with no rows asks for loading, which is already
    // the initial state, and stays silent.
    if (loading == m_loading && failed == m_failed)
        return;
    m_loading = loading;
    m_failed = failed;
    Q_EMIT loadStateChanged();
}

void ZRWatchListInterimFeed::subscribeShown()
{
    const quint64 generation = m_generation;
    QPointer<ZRWatchListInterimFeed> self(this);
    m_repository->setBriefCodes(m_codes);
    // Rows appear at once with whatever quotes the repository holds; the answer below rebuilds
    // them.
    rebuild();
    m_repository->requestBriefQuotes(
        m_codes,
        [self, generation](bool, QList<ZRBriefQuote>) {
            // Success or failure makes no difference: the rows are rebuilt from the repository.
            // Switching groups keeps the generation, so a late answer for the former group merely
            // rebuilds the current codes.
            if (self && self->m_generation == generation)
                self->rebuild();
        },
        false);
}

void ZRWatchListInterimFeed::start()
{
    const quint64 generation = ++m_generation;
    QPointer<ZRWatchListInterimFeed> self(this);
    // Loading is reported only while there are no rows; a retry over existing rows leaves them in
    // place.
    setLoadState(m_rows.isEmpty(), false);
    m_repository->fetchWatchList(-1, [self, generation](bool ok, ZRWatchListGroups groups) {
        // If start() took number 1 and a logout raised it to 2, the answer carrying 1 ends here.
        // self is tested first, as the feed may be gone by then.
        if (!self || self->m_generation != generation)
            return;
        if (!ok) {
            // A failed fetch leaves codes, groups and rows as they were.
            self->setLoadState(false, true);
            return;
        }
        self->m_codes = shownCodes(groups);
        self->m_groups.clear();
        self->m_selectedGroup = kZRAllGroupId;
        self->m_pinned.clear();
        self->m_held.clear();
        for (const ZRSecuGroup &group : groups.parsedGroups) {
            if (!group.group_hidden)
                self->m_groups.append(group);
            for (const ZRSecuId &stock : group.stocks) {
                // Pins count in group 0 alone; a stock fixed to the top of another group is not
                // pinned here.
                if (stock.isFixedTop && group.group_id == kZRAllGroupId)
                    self->m_pinned.insert(stock.symbol);
                if (group.group_id == kZRHeldGroupId)
                    self->m_held.insert(stock.symbol);
            }
        }
        // Group 0 may not be among the visible groups; then the first visible one is marked
        // selected, for example 8 when 8 and 12 are visible. first() needs the check for an empty
        // list.
        if (!self->m_groups.isEmpty() && std::none_of(self->m_groups.cbegin(), self->m_groups.cend(),
                                                      [](const ZRSecuGroup &g) { return g.group_id == kZRAllGroupId; }))
            self->m_selectedGroup = self->m_groups.first().group_id;
        self->m_userGroups = groups.parsedGroups;
        self->setLoadState(false, false);
        self->subscribeShown();
    });
}

void ZRWatchListInterimFeed::stop()
{
    // Raised first, so that answers still under way cannot refill what is cleared below.
    ++m_generation;
    m_repository->clearBriefCodes();
    m_codes.clear();
    m_groups.clear();
    m_userGroups.clear();
    m_selectedGroup = kZRAllGroupId;
    m_pinned.clear();
    m_held.clear();
    m_lastPrices.clear();
    m_rows.clear();
    // Signals come after the clearing, so a listener that reads rows() or groupTabs() finds them
    // empty.
    setLoadState(true, false);
    Q_EMIT rowsChanged();
}

void ZRWatchListInterimFeed::rebuild()
{
    QList<ZRWatchListRowSnapshot> rows;
    rows.reserve(m_codes.size());
    for (const QString &code : std::as_const(m_codes))
        rows.append(snapshotOf(code));
    // The new list is complete before it replaces m_rows. References to single rows of the old
    // list do not survive this, though the reference rows() returns stays valid.
    m_rows = std::move(rows);
    Q_EMIT rowsChanged();
}

ZRWatchListRowSnapshot ZRWatchListInterimFeed::snapshotOf(const QString &code)
{
    ZRWatchListRowSnapshot row;
    row.code = code;
    row.marketKind = quint32(zrWatchListMarketCode(code));
    row.pinned = m_pinned.contains(code);
    const std::optional<ZRBriefQuote> brief = m_repository->briefQuote(code);
    // Without a quote name the code stands in: "hk00700" shows as "00700".
    row.name = brief && !brief->name.isEmpty() ? brief->name : ZRWatchListSymbolCell::displaySymbol(code);
    row.status = zrWatchListBadgeKind(m_held.contains(code), brief && brief->delay);
    row.groupEntries = zrWatchListGroupsOf(m_userGroups, code);
    row.tradable = true; // Hong Kong and US codes only
    // Without a positive price the row keeps its name, badge and groups, but its price and change
    // texts stay empty, the trend flat and the flash off.
    if (!brief || brief->price <= 0)
        return row;
    const ZRWatchListMarket market = zrWatchListMarketOf(code);
    row.priceText = zrFormatQuotePrice(market, brief->price, brief->power);
    row.changeText = zrFormatChangePercent(brief->chgPct);
    // The sign of the change value decides: -0.5 gives 2 (down), exactly 0 gives flat.
    row.trend = brief->chgVal > 0 ? 1 : (brief->chgVal < 0 ? 2 : 0);
    const std::optional<ZRMarketStatus> status = m_repository->marketStatus(zrWatchListMarketKey(code));
    // An unknown market status is passed as ZRSessionNone; the extended fields are filled only if
    // the result is valid.
    const ZRWatchListSessionPrice session =
        zrSessionPriceOf(code, m_repository->sessionSlice(code), status ? status->newSession : ZRSessionNone);
    if (session.valid) {
        row.extPriceText = session.priceText;
        row.extChangeText = session.changeText;
        row.extSessionKind = session.sessionType;
    }
    // Only the flash needs a double: it compares prices of the same power.
    const double price = double(brief->price);
    // stop() clears m_lastPrices, so a price from before a logout is not compared with one after
    // the next login.
    row.flashPending = zrPriceChanged(m_lastPrices, code, price);
    return row;
}
