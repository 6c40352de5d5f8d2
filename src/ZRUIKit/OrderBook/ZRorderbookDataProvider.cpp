/*
 * Feeds the ladder widget with the book of the followed code. Books arrive in two ways, a push
 * that triggers a read of the service's cache and a forced request, and both end in
 * applyOrderbook(), which scales the prices and calls the widget's setData(). The subscription
 * object holds the code and a generation, by which late answers are recognised.
 */
#include "ZRUIKit/OrderBook/ZRorderbookDataProvider.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QPointer>

#include <array>

namespace {

// Powers of ten a price may be scaled by, each exact in a double.
constexpr std::array<double, 19> kOrderbookPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

} // namespace

// Turns the book's scaled prices into real ones by dividing by ten to the given power: 12345 with
// power 3 becomes 12.345. A power of 0 or less leaves the price as it is. The order of the items
// is kept, and the widget draws them in that order.
QList<ZRorderbookLevel> ZRorderbookDataProvider::levelsOf(const QList<ZROrderbookItem> &items, int power)
{
    QList<ZRorderbookLevel> levels;
    levels.reserve(items.size());
    for (const ZROrderbookItem &item : items) {
        ZRorderbookLevel level;
        // A power above 18 is no market's: such prices read with 18 decimals.
        level.price = power > 0 ? double(item.price) / kOrderbookPowersOfTen[size_t(qMin(power, 18))]
                                : double(item.price);
        level.volume = double(item.volume);
        level.orderCount = item.orderCount;
        level.exchange = item.exchange;
        levels.append(level);
    }
    return levels;
}

ZRorderbookDataProvider::ZRorderbookDataProvider(ZROrderbookWidget *widget, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_subscription(&IZRQuoteDataService::subscribeOrderbook, &IZRQuoteDataService::unsubscribeOrderbook,
                     QStringLiteral("ZRorderbookDataProvider:orderbook"))
{
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onQuotePushNotify(body); }, this);
}

ZRorderbookDataProvider::~ZRorderbookDataProvider()
{
    // Unbound first, so that no push reaches the provider while it gives up its subscription.
    IZRMessageDispatch::unBind(this);
    unsubscribe();
}

void ZRorderbookDataProvider::subscribe(const QString &code)
{
    m_subscription.follow(code);
}

void ZRorderbookDataProvider::unsubscribe()
{
    m_subscription.stop();
}

QString ZRorderbookDataProvider::currentCode() const
{
    return m_subscription.code();
}

// Asks the service for a snapshot instead of reading the cache. Without a followed code or a
// service it does nothing. A failed answer is dropped, so the levels on screen stay.
void ZRorderbookDataProvider::forceRefreshOrderbook()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (m_subscription.code().isEmpty() || !service)
        return;
    const QPointer<ZRorderbookDataProvider> self(this);
    // Remembered with the request, so the answer can be matched against the subscription as it
    // stands then. The guarded pointer covers a provider destroyed in the meantime.
    const quint64 generation = m_subscription.generation();
    service->requestOrderbook(
        m_subscription.code(),
        [self, generation](bool ok, const ZROrderbook &book) {
            // A snapshot asked for before a code switch belongs to no code shown now.
            if (self && ok && self->m_subscription.generation() == generation)
                self->applyOrderbook(book);
        },
        true);
}

void ZRorderbookDataProvider::applyOrderbook(const ZROrderbook &book)
{
    const QString &code = m_subscription.code();
    // A book of another code is ignored, as its levels would appear under the wrong security.
    if (!m_widget || book.code != code)
        return;
    int power = book.power;
    // A book without a power of its own borrows the one of the cached quote. If there is none
    // either, the prices go on unscaled.
    if (power <= 0)
        if (const IZRQuoteDataService *service = IZRQuoteDataService::instance())
            if (const std::optional<ZRQuoteTick> quote = service->getQuote(code))
                power = quote->power;
    // The division brings the shares into the 0 to 1 range that setData() takes, where 10000
    // stands for the whole book.
    m_widget->setData(levelsOf(book.buyOrders, power), levelsOf(book.sellOrders, power),
                      book.buyPct / 10000, book.sellPct / 10000, marketPrefixOfCode(code));
}

// The push serves as a signal alone: its body is used to match the code, and the levels are then
// read from the service's cache.
void ZRorderbookDataProvider::onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body)
{
    if (!m_subscription.code().isEmpty() && orderbookPushNamesCode(body, m_subscription.code()))
        refreshFromCache();
}

void ZRorderbookDataProvider::refreshFromCache()
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (m_subscription.code().isEmpty() || !service)
        return;
    // When the cache has no book yet, the widget keeps what it shows.
    if (const std::optional<ZROrderbook> book = service->getOrderbook(m_subscription.code()))
        applyOrderbook(*book);
}
