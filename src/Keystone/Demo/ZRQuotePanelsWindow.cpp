#include "Keystone/Demo/ZRQuotePanelsWindow.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRComboBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRChangeChip.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"
#include "ZRUIKit/Quote/ZRQuotePushMatch.h"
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
    auto *panelColumn = new QVBoxLayout;
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(8);
    m_hiddenNote = new ZRLabel(IZRLang::tr(kTextPanelsHidden), this);
    m_hiddenNote->setContentsMargins(16, 0, 16, 0);
    m_hiddenNote->setWordWrap(true);
    panelColumn->addWidget(m_hiddenNote);
    for (const Panel &panel : std::as_const(m_panels))
        panelColumn->addWidget(panel.widget);
    panelColumn->addStretch(1);
    auto *panelHost = new QWidget(this);
    panelHost->setFixedWidth(kPanelColumnWidth);
    panelHost->setLayout(panelColumn);

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 16, 16);
    columns->setSpacing(24);
    columns->addWidget(panelHost);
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
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (service && code != m_code) {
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

void ZRQuotePanelsWindow::reportUsSession(const QString &code, const QString &status, bool night)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    // Newer than the cached quote, so the cache takes it.
    const std::optional<ZRQuoteTick> quote = service->getQuote(code);
    const qint64 date = quote ? quote->qtDate : 0;
    const qint64 time = quote ? quote->qtTime + 1 : 0;
    const QJsonObject record{{QStringLiteral("mktStatus"), status},
                             {QStringLiteral("nightTrading"), night},
                             {QStringLiteral("alphaNightTrading"), night},
                             {QStringLiteral("betaNightTrading"), night},
                             {QStringLiteral("qtDate"), double(date)},
                             {QStringLiteral("qtTime"), double(time)}};
    service->injectWsMessage(pushFrame(QStringLiteral("qt"), code, record));
    service->injectWsMessage(pushFrame(QStringLiteral("mkt"), QStringLiteral("us"),
                                       {{QStringLiteral("market"), QStringLiteral("us")},
                                        {QStringLiteral("status"), status}}));
    // The panels read the session again as on a profile refresh; follow()
    // of the code followed keeps every subscription.
    for (const Panel &panel : std::as_const(m_panels))
        panel.follow(code);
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
