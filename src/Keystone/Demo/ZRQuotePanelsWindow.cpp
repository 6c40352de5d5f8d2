#include "Keystone/Demo/ZRQuotePanelsWindow.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRComboBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRChangeChip.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"
#include "ZRUIKit/Quote/ZRQuotePushMatch.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>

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
// What a session quote of the demo's own trades, in shares.
constexpr qint64 kSessionVolume = 12600;
// Its clock (HHmmssSSS, New York): in the pre-market and in the night session.
constexpr qint64 kPreMarketClock = 92500000;
constexpr qint64 kNightClock = 33000000;
// A session quote's "type" in the pre-market.
constexpr int kPreMarketQuoteType = 2;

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

// An extended-session quote of the demo's own, as the platform sends one:
// the regular figures at the session's clock, with a few lots traded.
QJsonObject demoSessionQuote(const QJsonObject &regular, const QString &code, qint64 clock, int type)
{
    const QJsonValue price = regular.value(QStringLiteral("price"));
    QJsonObject quote{{QStringLiteral("price"), price},
                      {QStringLiteral("pClose"), regular.value(QStringLiteral("pClose"))},
                      {QStringLiteral("chgVal"), regular.value(QStringLiteral("chgVal"))},
                      {QStringLiteral("chgPct"), regular.value(QStringLiteral("chgPct"))},
                      {QStringLiteral("high"), price},
                      {QStringLiteral("low"), price},
                      {QStringLiteral("vol"), double(kSessionVolume)},
                      {QStringLiteral("turnover"), double(price.toInteger() * kSessionVolume)},
                      {QStringLiteral("qtDate"), regular.value(QStringLiteral("qtDate"))},
                      {QStringLiteral("qtTime"), double(clock)},
                      {QStringLiteral("rawSymbol"), code}};
    if (type != 0)
        quote.insert(QStringLiteral("type"), type);
    return quote;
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
    m_bookFollowsHeld = false;
    // The panels take the session from the pushes, as from the platform's own.
    reportHeldUsSession();
}

void ZRQuotePanelsWindow::reportHeldUsSession()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_heldCode.isEmpty())
        return;
    const QString status = usStatusOf(m_heldSession);
    const std::optional<ZRQuoteTick> quote = service->getQuote(m_heldCode);
    // Its own frames come back here too: only a quote that lost the session is told again.
    if (quote && quoteHoldsSession(*quote, m_heldSession)) {
        // The book takes its levels from the session as it starts to follow a
        // code: once the cache holds the session, it follows the code anew.
        if (!m_bookFollowsHeld && m_code == m_heldCode) {
            m_bookFollowsHeld = true;
            m_orderbook->unsubscribe();
            m_orderbook->subscribe(m_heldCode);
        }
        return;
    }
    const bool night = m_heldSession == UsSession::Night;
    // Newer than the cached quote, so the cache takes it.
    const QJsonObject regular = quote ? quote->raw : QJsonObject();
    QJsonObject record{{QStringLiteral("mktStatus"), status},
                       {QStringLiteral("nightTrading"), night},
                       {QStringLiteral("alphaNightTrading"), night},
                       {QStringLiteral("betaNightTrading"), night},
                       {QStringLiteral("qtDate"), double(quote ? quote->qtDate : 0)},
                       {QStringLiteral("qtTime"), double(quote ? quote->qtTime + 1 : 0)}};
    if (m_heldSession == UsSession::PreMarket)
        record.insert(QStringLiteral("prepost"),
                      demoSessionQuote(regular, m_heldCode, kPreMarketClock, kPreMarketQuoteType));
    else if (night)
        record.insert(QStringLiteral("nightQuote"), demoSessionQuote(regular, m_heldCode, kNightClock, 0));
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
