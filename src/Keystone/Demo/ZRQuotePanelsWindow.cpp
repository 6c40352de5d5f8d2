#include "Keystone/Demo/ZRQuotePanelsWindow.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRComboBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/OrderBook/ZRorderbookDataProvider.h"
#include "ZRUIKit/Quote/ZRChangeChip.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"
#include "ZRUIKit/Quote/ZRQuotePermission.h"
#include "ZRUIKit/Quote/ZRQuotePushMatch.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned int kTextSecurity = 97470;
constexpr unsigned int kTextRowNormal = 97471;
constexpr unsigned int kTextRowHovered = 97472;
constexpr unsigned int kTextRowSelected = 97473;
constexpr unsigned int kTextRowSelectedHovered = 97474;
constexpr unsigned int kTextRowPinned = 97475;
constexpr unsigned int kTextRowFlashing = 97476;
constexpr unsigned int kTextPanelsHidden = 97477;
constexpr unsigned int kTextChips = 97478;
constexpr unsigned int kTextBadges = 97479;
constexpr int kPanelColumnWidth = 390;
constexpr int kColumnGap = 24;
// A session quote's "type" in the pre-market.
constexpr int kPreMarketQuoteType = 2;
// Trades read a page at a time for a session's figures.
constexpr int kSessionTradesPage = 1000;
// A held quote's clock (HHmmssSSS): the day's last moment, so the cache keeps
// it against every quote the platform sends that day.
constexpr qint64 kHeldQuoteClock = 235959999;

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A push frame as the quote push service sends it: one item, its record as text.
QString pushFrame(const QString &topic, const QString &code, const QJsonObject &record)
{
    return compactJson({{QStringLiteral("topic"), topic},
                        {QStringLiteral("time"), double(QDateTime::currentMSecsSinceEpoch() * 1000)},
                        {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("code"), code},
                                                                         {QStringLiteral("msg"), compactJson(record)}}}}});
}

// `value` of one power in another.
qint64 rescaled(qint64 value, int from, int to)
{
    for (; from < to; ++from)
        value *= 10;
    for (; from > to; --from)
        value /= 10;
    return value;
}

// part / whole in hundredths of a per cent, rounded half away from zero; 0 of nothing.
qint64 basisPointsOf(qint64 part, qint64 whole)
{
    if (whole == 0)
        return 0;
    const qint64 scaled = part * 10000;
    return (scaled + (scaled >= 0 ? whole / 2 : -whole / 2)) / whole;
}

} // namespace

// The figures a session's trades add up to, as the platform sends a session
// quote: its last trade at its clock, its range, volume and turnover.
struct ZRQuotePanelsWindow::SessionTrades
{
    int power = -1; // of the prices below: the first page's
    qint64 price = 0; // the newest trade's
    qint64 clock = 0; // HHmmssSSS
    qint64 high = 0;
    qint64 low = 0;
    qint64 volume = 0;
    qint64 turnover = 0; // price units times shares
    bool complete = false; // every page read
    bool any() const { return clock > 0; }
    void add(const ZRTradeDetail &trade, int pagePower)
    {
        if (power < 0)
            power = pagePower;
        const qint64 price = rescaled(trade.price, pagePower, power);
        if (!any()) {
            // Pages come newest first.
            this->price = high = low = price;
            clock = trade.time;
        }
        high = std::max(high, price);
        low = std::min(low, price);
        volume += trade.volume;
        turnover += price * trade.volume;
    }
};

namespace {

// The session quote of those trades in the regular quote's power, its change
// from the previous close.
QJsonObject sessionQuoteOf(const ZRQuotePanelsWindow::SessionTrades &trades, const ZRQuoteTick &regular, int type)
{
    const int power = regular.power;
    const qint64 price = rescaled(trades.price, trades.power, power);
    const qint64 previousClose = regular.pClose;
    QJsonObject quote{{QStringLiteral("price"), double(price)},
                      {QStringLiteral("pClose"), double(previousClose)},
                      {QStringLiteral("chgVal"), double(price - previousClose)},
                      {QStringLiteral("chgPct"), double(basisPointsOf(price - previousClose, previousClose))},
                      {QStringLiteral("high"), double(rescaled(trades.high, trades.power, power))},
                      {QStringLiteral("low"), double(rescaled(trades.low, trades.power, power))},
                      {QStringLiteral("vol"), double(trades.volume)},
                      {QStringLiteral("turnover"), double(rescaled(trades.turnover, trades.power, power))},
                      {QStringLiteral("qtDate"), double(regular.qtDate)},
                      {QStringLiteral("qtTime"), double(trades.clock)},
                      {QStringLiteral("rawSymbol"), regular.code}};
    if (type != 0)
        quote.insert(QStringLiteral("type"), type);
    return quote;
}

// The platform's levels moved so that the best bid stands at `price` (in the
// book's power) and every level as far from it as before: the first `depth`
// of a side, with each side's share of their volume.
ZROrderbook bookAt(const ZROrderbook &platform, qint64 price, int depth)
{
    ZROrderbook book = platform;
    book.buyOrders = platform.buyOrders.mid(0, depth);
    book.sellOrders = platform.sellOrders.mid(0, depth);
    const qint64 shift = book.buyOrders.isEmpty() ? 0 : price - book.buyOrders.first().price;
    qint64 bids = 0;
    qint64 asks = 0;
    for (ZROrderbookItem &level : book.buyOrders) {
        level.price += shift;
        bids += level.volume;
    }
    for (ZROrderbookItem &level : book.sellOrders) {
        level.price += shift;
        asks += level.volume;
    }
    const qint64 bidShare = bids + asks > 0 ? basisPointsOf(bids, bids + asks) : 5000;
    book.buyPct = double(bidShare);
    book.sellPct = double(10000 - bidShare);
    return book;
}

QString usStatusOf(ZRQuotePanelsWindow::UsSession session)
{
    switch (session) {
    case ZRQuotePanelsWindow::UsSession::PreMarket:
        return QStringLiteral("US_PRE_NORMAL");
    case ZRQuotePanelsWindow::UsSession::Night:
        return QStringLiteral("US_NIGHT_NORMAL");
    case ZRQuotePanelsWindow::UsSession::Regular:
        break;
    }
    return QStringLiteral("US_OPEN_NORMAL");
}

// The cached quote reports the session, with the quote of the session it shows.
bool quoteHoldsSession(const ZRQuoteTick &quote, ZRQuotePanelsWindow::UsSession session)
{
    if (quote.mktStatus != usStatusOf(session))
        return false;
    switch (session) {
    case ZRQuotePanelsWindow::UsSession::PreMarket:
        return quote.prepost.type == kPreMarketQuoteType;
    case ZRQuotePanelsWindow::UsSession::Night:
        return !quote.nightQuote.rawSymbol.isEmpty();
    case ZRQuotePanelsWindow::UsSession::Regular:
        break;
    }
    return true;
}

// The brief card prints that bid-ask ratio (hundredths of a per cent).
bool briefPrintsRatio(const ZRQuoteBriefSnapshot &card, qint64 ratio)
{
    const ZRQuoteBriefMetricDef ratioMetric{"bidAskRatio", 0, kZRBriefFormatPercent};
    const QString text =
        formatBriefValue({{QLatin1String(ratioMetric.key), double(ratio)}}, ratioMetric, kZRMarketUs);
    for (const ZRQuoteBriefMetricColumn &column : card.metricColumns)
        for (const ZRQuoteBriefMetricGroup &group : column.groups)
            for (const ZRQuoteBriefMetric &metric : group.metrics)
                if (metric.key == QLatin1String(ratioMetric.key))
                    return metric.valueText == text;
    return false;
}

// A column of panels, top-aligned.
QVBoxLayout *panelColumn(const QList<QWidget *> &panels)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (QWidget *panel : panels)
        column->addWidget(panel);
    column->addStretch(1);
    return column;
}

// A watch-list row in a state with its caption over it, as the watch list lays them.
QWidget *captionedRow(ZRWatchListRow *row, const QString &caption, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *grid = new QGridLayout(cell);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(row, 0, 0);
    auto *label = new ZRLabel(caption, cell);
    label->setZrStyle(ZRLabel::kBody);
    label->setContentsMargins(20, 0, 20, 0);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(label, 0, 0);
    return cell;
}

} // namespace

ZRQuotePanelsWindow::ZRQuotePanelsWindow(const QStringList &codes, QWidget *parent)
    : QWidget(parent)
    , m_codes(codes)
{
    m_chooser = new ZRComboBox(this);
    m_chooser->addItems(codes);
    m_chooser->setMinimumWidth(160);
    auto *chooserRow = new QHBoxLayout;
    chooserRow->setContentsMargins(16, 12, 16, 12);
    auto *chooserLabel = new ZRLabel(IZRLang::tr(kTextSecurity), this);
    chooserLabel->setZrStyle(ZRLabel::kBody);
    chooserRow->addWidget(chooserLabel);
    chooserRow->addSpacing(8);
    chooserRow->addWidget(m_chooser);
    chooserRow->addStretch(1);

    // The side panels, one entry each; later panels join here.
    // The chart card's header spans the window, as over the chart.
    m_header = new ZRQuoteCardHeader(this);
    // The brief card over an in-memory watch list: with the market's own
    // group the star offers three groups.
    m_briefList = std::make_unique<ZRQuoteBriefMemoryWatchList>();
    m_briefList->addGroup(9, QStringLiteral("AI"));
    m_briefList->addGroup(10, QStringLiteral("ETF"));
    auto *brief = new ZRQuoteBriefWidget(m_briefList.get(), this);
    m_brief = brief;
    auto *orderbook = new ZROrderbookWidget(this);
    m_orderbook = orderbook;
    auto *brokers = new ZRBrokerQueueWidget(this);
    auto *ticks = new ZRQuoteTickWidget(this);
    m_tickPanel = ticks;
    m_panels = {
        {brief, [brief](const QString &code) { brief->subscribe(code); },
         [brief] { return !brief->snapshot().priceText.isEmpty(); }},
        {orderbook, [orderbook](const QString &code) { orderbook->subscribe(code); },
         [orderbook] { return !orderbook->displayVisible() || orderbook->hasData(); }},
        {brokers, [brokers](const QString &code) { brokers->subscribe(code); },
         [brokers] { return !brokers->displayVisible() || brokers->hasData(); }},
        {ticks, [ticks](const QString &code) { ticks->subscribe(code); },
         [ticks] { return !ticks->ruleVisible() || ticks->tickRowCount() > 0; }},
    };
    m_hiddenNote = new ZRLabel(IZRLang::tr(kTextPanelsHidden), this);
    m_hiddenNote->setContentsMargins(16, 0, 16, 0);
    m_hiddenNote->setWordWrap(true);
    // Side by side, each as wide as the quote page's detail column: the
    // tallest code (ten levels over a broker queue) keeps every panel,
    // the ticks included, inside the window.
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 16, 16);
    columns->setSpacing(kColumnGap);
    for (const QList<QWidget *> &panels :
         {QList<QWidget *>{m_hiddenNote, brief}, QList<QWidget *>{orderbook, brokers}, QList<QWidget *>{ticks}}) {
        auto *host = new QWidget(this);
        host->setFixedWidth(kPanelColumnWidth);
        host->setLayout(panelColumn(panels));
        columns->addWidget(host);
    }
    columns->addWidget(makeControlsColumn(), 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(chooserRow);
    layout->addWidget(m_header);
    layout->addLayout(columns, 1);

    connect(m_chooser, &QComboBox::currentTextChanged, this, &ZRQuotePanelsWindow::showCode);
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body && body->has_exdata())
                onQuotePush(body->exdata());
            // The platform's clock brings its own session back; the held one stands.
            reportHeldUsSession();
            // Panels hide and show themselves as their rules decide; the note follows.
            refreshHiddenNote();
        },
        this);
    if (!codes.isEmpty())
        showCode(codes.first());
}

ZRQuotePanelsWindow::~ZRQuotePanelsWindow()
{
    delete m_brief; // before its watch list
    IZRMessageDispatch::unBind(this);
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance(); service && m_quoteSubscriber != 0)
        service->unsubscribeQuote(m_quoteSubscriber, {m_code});
}

QWidget *ZRQuotePanelsWindow::makeControlsColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct
    {
        int state;
        unsigned int text;
    } states[] = {{0, kTextRowNormal}, {1, kTextRowHovered}, {2, kTextRowSelected}, {3, kTextRowSelectedHovered}};
    for (const bool pinned : {false, true}) {
        for (const auto &s : states) {
            auto *row = new ZRWatchListRow(column);
            row->setState(s.state);
            row->setPinned(pinned);
            QString caption = IZRLang::tr(s.text);
            if (pinned)
                caption += QStringLiteral(" · ") + IZRLang::tr(kTextRowPinned);
            layout->addWidget(captionedRow(row, caption, column));
        }
    }
    m_flashingRow = new ZRWatchListRow(column);
    m_flashingRow->setMode(1);
    m_flashingRow->setRowSeparatorVisible(true);
    layout->addWidget(captionedRow(m_flashingRow, IZRLang::tr(kTextRowFlashing), column));
    layout->addSpacing(16);

    auto *chipsTitle = new ZRLabel(IZRLang::tr(kTextChips), column);
    chipsTitle->setZrStyle(ZRLabel::kCaption1);
    chipsTitle->setContentsMargins(8, 0, 0, 6);
    layout->addWidget(chipsTitle);
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(8, 0, 0, 0);
    chips->setSpacing(8);
    const struct
    {
        const char *text;
        EnZRTrend trend;
    } changes[] = {{"+1.23%", kZRTrendUp}, {"-0.87%", kZRTrendDown}, {"0.00%", kZRTrendFlat},
                   {"+12345.67%", kZRTrendUp}, {"", kZRTrendUp}};
    for (const auto &c : changes) {
        auto *chip = new ZRChangeChip(column);
        chip->setChange(QString::fromLatin1(c.text), c.trend);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);
    layout->addSpacing(16);

    auto *badgesTitle = new ZRLabel(IZRLang::tr(kTextBadges), column);
    badgesTitle->setZrStyle(ZRLabel::kCaption1);
    badgesTitle->setContentsMargins(8, 0, 0, 6);
    layout->addWidget(badgesTitle);
    auto *badges = new QHBoxLayout;
    badges->setContentsMargins(8, 0, 0, 0);
    badges->setSpacing(12);
    for (int status = ZRStockStatusBadge::kHold; status <= ZRStockStatusBadge::kPriceAlert; ++status) {
        auto *badge = new ZRStockStatusBadge(column);
        badge->setStatus(ZRStockStatusBadge::Status(status));
        badges->addWidget(badge);
    }
    badges->addStretch(1);
    layout->addLayout(badges);
    layout->addStretch(1);
    return column;
}

void ZRQuotePanelsWindow::showCode(const QString &code)
{
    if (code.isEmpty())
        return;
    if (m_chooser->currentText() != code) {
        m_chooser->setCurrentText(code); // comes back here through the chooser's signal
        return;
    }
    // The panels follow it already: following it again would drop what they show.
    if (code == m_code)
        return;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (service) {
        // The flashing row follows the chosen code's quote pushes.
        if (m_quoteSubscriber != 0)
            service->unsubscribeQuote(m_quoteSubscriber, {m_code});
        m_quoteSubscriber = service->generateSubscriberId();
        service->setSubscriberTag(m_quoteSubscriber, QStringLiteral("ZRQuotePanelsDemo:quote"));
        service->subscribeQuote(m_quoteSubscriber, {code});
    }
    m_code = code;
    m_header->subscribe(code);
    for (const Panel &panel : std::as_const(m_panels))
        panel.follow(code);
    if (m_holding && code == m_heldCode) {
        // The ladder followed the platform's book: the held one comes back.
        m_orderbook->unsubscribe();
        m_heldBookShown = false;
        reportHeldUsSession();
    }
    refreshHiddenNote();
}

bool ZRQuotePanelsWindow::panelsSettled() const
{
    for (const Panel &panel : m_panels)
        if (!panel.settled())
            return false;
    return true;
}

void ZRQuotePanelsWindow::holdUsSession(const QString &code, UsSession session)
{
    m_heldCode = code;
    m_heldSession = session;
    m_holding = false;
    m_sessionTrades.reset();
    m_platformBook.reset();
    m_heldBook.reset();
    m_heldBookShown = false;
    ++m_holdGeneration;
    // The panels take the session from the pushes, as from the platform's own.
    reportHeldUsSession();
}

void ZRQuotePanelsWindow::startHolding()
{
    m_holding = true;
    // Nothing of the platform's replaces the ladder until the held book is in.
    m_orderbook->unsubscribe();
    const quint64 generation = m_holdGeneration;
    if (m_heldSession == UsSession::PreMarket)
        readSessionTrades(generation, QString(), std::make_shared<SessionTrades>());
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    const QPointer<ZRQuotePanelsWindow> self(this);
    service->requestDeepOrderbook(m_heldCode, std::max(1, heldDepth()),
                                  [self, generation](bool ok, const ZROrderbook &book) {
                                      if (!self || generation != self->m_holdGeneration || !ok
                                          || book.buyOrders.isEmpty() || book.sellOrders.isEmpty())
                                          return;
                                      self->m_platformBook = book;
                                      self->reportHeldUsSession();
                                  });
}

void ZRQuotePanelsWindow::readSessionTrades(quint64 generation, const QString &cursor,
                                            const std::shared_ptr<SessionTrades> &trades)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    const QPointer<ZRQuotePanelsWindow> self(this);
    service->requestTickPage(
        m_heldCode, cursor, kSessionTradesPage, ZRMinutePeriod::Pre,
        [self, generation, trades](bool ok, const ZRTickPage &page) {
            if (!self || generation != self->m_holdGeneration || !ok)
                return;
            for (const ZRTradeDetail &trade : page.ticks)
                trades->add(trade, page.power);
            if (!page.reachedEnd && !page.cursor.isEmpty()) {
                self->readSessionTrades(generation, page.cursor, trades);
                return;
            }
            trades->complete = true;
            self->m_sessionTrades = trades;
            self->reportHeldUsSession();
        });
}

int ZRQuotePanelsWindow::heldDepth() const
{
    // As many levels a side as the ladder's rule gives the held session.
    return orderbookDisplayRule(kZRMarketUs, quotePermissionOfMarket(kZRMarketUs),
                                usSessionOfStatus(usStatusOf(m_heldSession)), securityClassOfCode(m_heldCode))
        .gears;
}

bool ZRQuotePanelsWindow::composeHeld(const ZRQuoteTick &quote)
{
    if (!m_platformBook)
        return false;
    qint64 price = quote.price;
    int power = quote.power;
    switch (m_heldSession) {
    case UsSession::PreMarket:
        // The pre-market's figures are those of its trades.
        if (!m_sessionTrades || !m_sessionTrades->any())
            return false;
        m_heldSessionQuote = sessionQuoteOf(*m_sessionTrades, quote, kPreMarketQuoteType);
        price = m_heldSessionQuote.value(QStringLiteral("price")).toInteger();
        break;
    case UsSession::Night:
        // The platform's night quote, of the trades the ticks print.
        if (!quote.nightQuote.rawSymbol.isEmpty()) {
            price = quote.nightQuote.price;
            power = quote.nightQuote.power > 0 ? quote.nightQuote.power : quote.power;
        }
        break;
    case UsSession::Regular:
        break;
    }
    const int bookPower = m_platformBook->power > 0 ? m_platformBook->power : quote.power;
    m_heldBook = bookAt(*m_platformBook, rescaled(price, power, bookPower), heldDepth());
    m_heldBook->power = bookPower;
    if (m_heldSession == UsSession::Night) {
        // Night orders without a venue rest on the overnight venue: the ladder
        // names it only while it follows a code, and it no longer follows this one.
        for (QList<ZROrderbookItem> *side : {&m_heldBook->buyOrders, &m_heldBook->sellOrders})
            for (ZROrderbookItem &level : *side)
                if (level.exchange.isEmpty())
                    level.exchange = QStringLiteral("OCEA");
    }
    // The bid-ask ratio of those levels: the bid share less the ask share.
    m_heldRatio = qint64(m_heldBook->buyPct - m_heldBook->sellPct);
    return true;
}

bool ZRQuotePanelsWindow::quoteShowsHeld(const ZRQuoteTick &quote) const
{
    return quoteHoldsSession(quote, m_heldSession) && quote.qtTime == kHeldQuoteClock
        && quote.raw.value(QStringLiteral("bidAskRatio")).toInteger() == m_heldRatio;
}

void ZRQuotePanelsWindow::showHeldBook()
{
    // Following the code once more gives the ladder the held session's levels
    // (the cache holds the session); then it stops, so nothing replaces them.
    m_orderbook->subscribe(m_heldCode);
    m_orderbook->setData(ZRorderbookDataProvider::levelsOf(m_heldBook->buyOrders, m_heldBook->power),
                         ZRorderbookDataProvider::levelsOf(m_heldBook->sellOrders, m_heldBook->power),
                         m_heldBook->buyPct / 10000, m_heldBook->sellPct / 10000, kZRMarketUs);
    m_orderbook->unsubscribe();
    m_heldBookShown = true;
}

void ZRQuotePanelsWindow::reportHeldUsSession()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_heldCode.isEmpty())
        return;
    const std::optional<ZRQuoteTick> quote = service->getQuote(m_heldCode);
    if (!quote)
        return; // the panels' first quote is on its way
    if (!m_holding) {
        // The platform shows the session itself: the panels follow it.
        if (quoteHoldsSession(*quote, m_heldSession) && quote->qtTime != kHeldQuoteClock) {
            if (m_code == m_heldCode && m_orderbook->currentCode() != m_heldCode)
                m_orderbook->subscribe(m_heldCode);
            return;
        }
        startHolding();
        return;
    }
    if (!m_heldBook && !composeHeld(*quote))
        return;
    // Its own frames come back here too: only a quote that lost the held one is told again.
    if (quoteShowsHeld(*quote)) {
        if (!m_heldBookShown && m_code == m_heldCode)
            showHeldBook();
        return;
    }
    const QString status = usStatusOf(m_heldSession);
    const bool night = m_heldSession == UsSession::Night;
    QJsonObject record{{QStringLiteral("mktStatus"), status},
                       {QStringLiteral("nightTrading"), night},
                       {QStringLiteral("alphaNightTrading"), night},
                       {QStringLiteral("betaNightTrading"), night},
                       {QStringLiteral("bidAskRatio"), double(m_heldRatio)},
                       {QStringLiteral("qtDate"), double(quote->qtDate)},
                       {QStringLiteral("qtTime"), double(kHeldQuoteClock)}};
    // The night block is the platform's own night quote, of the trades the ticks print.
    if (m_heldSession == UsSession::PreMarket)
        record.insert(QStringLiteral("prepost"), m_heldSessionQuote);
    service->injectWsMessage(pushFrame(QStringLiteral("qt"), m_heldCode, record));
    service->injectWsMessage(pushFrame(QStringLiteral("mkt"), QStringLiteral("us"),
                                       {{QStringLiteral("market"), QStringLiteral("us")},
                                        {QStringLiteral("status"), status}}));
}

bool ZRQuotePanelsWindow::showsHeldUsSession() const
{
    if (m_heldCode.isEmpty() || m_code != m_heldCode || !panelsSettled())
        return false;
    const int session = usSessionOfStatus(usStatusOf(m_heldSession));
    const ZRQuoteBriefSnapshot &brief = m_brief->snapshot();
    if (usSessionOfCode(m_code) != session || m_orderbook->gearCount() <= 0)
        return false;
    // A held state shows once the ladder holds its book and the card prints its ratio.
    if (m_holding && (!m_heldBookShown || !briefPrintsRatio(brief, m_heldRatio)))
        return false;
    switch (m_heldSession) {
    case UsSession::PreMarket:
        return brief.afterHours.visible && !brief.night.visible;
    case UsSession::Night:
        // The night book is deeper than the day's single level.
        return brief.night.visible && m_orderbook->gearCount() > 1;
    case UsSession::Regular:
        break;
    }
    return !brief.afterHours.visible && !brief.night.visible;
}

bool ZRQuotePanelsWindow::tickPanelShown() const
{
    const QRect panel(m_tickPanel->mapTo(this, QPoint(0, 0)), m_tickPanel->size());
    return m_tickPanel->isVisible() && rect().contains(panel)
        && m_tickPanel->height() >= m_tickPanel->sizeHint().height();
}

void ZRQuotePanelsWindow::onQuotePush(const std::string &exdata)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(exdata);
    if (!m_code.isEmpty() && m_flashingRow && quotePushNamesCode(body, QStringLiteral("qt"), m_code)) {
        m_flashingRow->stopFlash();
        m_flashingRow->startFlash();
    }
}

void ZRQuotePanelsWindow::refreshHiddenNote()
{
    bool anyShown = false;
    for (const Panel &panel : std::as_const(m_panels))
        anyShown = anyShown || !panel.widget->isHidden();
    m_hiddenNote->setVisible(!anyShown);
}

void ZRQuotePanelsWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-primary")));
}
