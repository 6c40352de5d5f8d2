// The quote panels' outside input: the exdata of a push message, read by the
// order book's and the broker queue's matchers, and books and queues made of
// the same bytes (as the service's cache would hold them, and as raw numbers
// of any value) handed to the panels and painted. Nothing may crash, hang or
// grow beyond the panels' own limits.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowsWidget.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace {

// Doubles taken straight from the bytes: NaN, infinities, negatives, huge values.
double rawDouble(const uint8_t *data, size_t size, size_t index)
{
    double value = 0;
    const size_t at = index * sizeof(double);
    if (at + sizeof(double) <= size)
        std::memcpy(&value, data + at, sizeof(double));
    return value;
}

QList<ZRorderbookLevel> levelsOf(const QList<ZROrderbookItem> &items, const uint8_t *data, size_t size, size_t salt)
{
    QList<ZRorderbookLevel> levels;
    for (qsizetype i = 0; i < items.size() && i < 64; ++i) {
        ZRorderbookLevel level;
        level.price = double(items.at(i).price) / 1000.0;
        level.volume = double(items.at(i).volume);
        level.orderCount = items.at(i).orderCount;
        level.exchange = items.at(i).exchange;
        levels.append(level);
    }
    ZRorderbookLevel raw;
    raw.price = rawDouble(data, size, salt);
    raw.volume = rawDouble(data, size, salt + 1);
    raw.orderCount = int(size);
    levels.prepend(raw);
    return levels;
}

void paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static const bool dispatchReady = IZRMessageDispatch::init();
    (void)dispatchReady;
    const QByteArray input = zrfuzz::bytes(data, size);

    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(input.constData(), size_t(input.size()));
    for (const char *code : {"hk00700", "", "usAAPL"}) {
        orderbookPushNamesCode(body, QString::fromLatin1(code));
        brokerQueuePushMatches(body, QString::fromLatin1(code));
    }

    const QJsonDocument document = QJsonDocument::fromJson(input);
    const QJsonObject object = document.isObject() ? document.object() : QJsonObject();
    const ZROrderbook book = ZROrderbook::fromJson(object, QStringLiteral("hk00700"));
    const ZRBrokerQueue queue = ZRBrokerQueue::fromJson(object, QStringLiteral("hk00700"));

    for (const ZRMarketPrefix market : {kZRMarketHk, kZRMarketUs}) {
        ZROrderbookWidget ladder;
        ladder.resize(390, 388);
        ladder.setData(levelsOf(book.buyOrders, data, size, 0), levelsOf(book.sellOrders, data, size, 2),
                       rawDouble(data, size, 4), book.buyPct / 10000, market);
        paint(ladder);
        for (int i = 0; i < 3; ++i) {
            orderbookPriceText(rawDouble(data, size, size_t(i)), market);
            formatOrderbookVolume(rawDouble(data, size, size_t(i) + 1), int(i) - 1);
            orderbookUsVolumeText(rawDouble(data, size, size_t(i) + 2));
        }
    }

    ZRBrokerQueueWidget panel;
    panel.resize(390, 388);
    panel.setBrokerQueue(queue);
    const auto *rows = panel.findChild<ZRBrokerQueueRowsWidget *>();
    ZR_FUZZ_CHECK(rows && rows->bidRows().size() <= ZRBrokerQueueWidget::kRowLimit
                  && rows->askRows().size() <= ZRBrokerQueueWidget::kRowLimit);
    paint(panel);
    return 0;
}
