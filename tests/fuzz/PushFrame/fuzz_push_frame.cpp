// Push frame reader: any frame text, and any item text under every topic, is
// read without crash; what it reports stays within what the frame holds.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Push/ZRPushFrameQueue.h"
#include "ZRBizData/Quote/Push/ZRPushFrameReader.h"
#include "ZRBizData/Quote/Push/ZRPushFrameSink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

struct Recorder : ZRPushFrameSink
{
    int changes = 0;
    QStringList codes;
    int replies = 0;
    QList<ZRPushMessage> posts;
    QStringList acks;

    void pushChanged(const QString &, const QStringList &c, quint64) override
    {
        ++changes;
        codes += c;
    }
    void subReplied(const ZRPushSubReply &reply, quint64) override
    {
        ++replies;
        ZR_FUZZ_CHECK(reply.success == !reply.keys.isEmpty());
        for (const ZRPushSubKey &k : reply.keys)
            ZR_FUZZ_CHECK(!k.topic.isEmpty() || !k.code.isEmpty());
    }
    void marketStatusWritten(const QString &market, quint64) override { ZR_FUZZ_CHECK(!market.isEmpty()); }
    void acknowledge(const QString &, const QStringList &ids, quint64) override { acks += ids; }
    void post(const ZRPushMessage &m, quint64) override { posts.append(m); }
};

// Reads one frame and checks the reader's promises.
void readFrame(const QByteArray &bytes)
{
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    Recorder sink;
    ZRPushFrameReader reader(&cache, &store, &sink);
    const QString text = QString::fromUtf8(bytes);
    reader.process(ZRPushFrameQueue::bodyOf(text), reader.generation());

    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QJsonArray items = doc.object().value(QLatin1StringView("items")).toArray();
    QSet<QString> itemCodes;
    for (const QJsonValue &item : items)
        itemCodes.insert(item.toObject().value(QLatin1StringView("code")).toString());

    // One announcement per frame at most, naming only codes of its items.
    ZR_FUZZ_CHECK(sink.changes <= 1);
    ZR_FUZZ_CHECK(sink.codes.size() <= items.size());
    for (const QString &c : sink.codes)
        ZR_FUZZ_CHECK(itemCodes.contains(c));
    // At most one account message per item, plus the raw frame as received.
    ZR_FUZZ_CHECK(sink.posts.size() <= items.size() + 1);
    int raw = 0;
    for (const ZRPushMessage &m : sink.posts) {
        if (m.id == kZRMsg_RawPush) {
            ++raw;
            ZR_FUZZ_CHECK(QByteArray::fromStdString(m.body->exdata()) == text.toUtf8());
        }
    }
    ZR_FUZZ_CHECK(raw <= 1);
    ZR_FUZZ_CHECK(raw == 0 || !doc.isNull());
    for (const QString &id : sink.acks) {
        bool ok = false;
        ZR_FUZZ_CHECK(id.toLongLong(&ok) != 0 && ok);
    }

    // A frame read under an older generation changes nothing.
    Recorder late;
    ZRPushFrameReader stale(&cache, &store, &late);
    const quint64 old = stale.generation();
    stale.advanceGeneration();
    stale.process(ZRPushFrameQueue::bodyOf(text), old);
    ZR_FUZZ_CHECK(late.changes == 0 && late.posts.isEmpty() && late.replies == 0);
}

const char *const kTopics[] = {"qt", "qt_op", "pqt", "pmqt", "qt_nt", "mqt_nt", "mqt", "mqt_op", "ob", "deepob_nt",
                               "ob_op", "tk", "ptk", "tk_nt", "tk_op", "min", "pmin", "min_nt", "min_op", "bq",
                               "mkt", "trade", "news", "mc_push", "subrep", "unsubrep", "err", "hb"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = zrfuzz::bytes(data, size);
    readFrame(input);
    if (size == 0)
        return 0;
    // The rest of the input as the "msg" of two items under a topic picked by the first byte.
    const char *topic = kTopics[data[0] % (sizeof(kTopics) / sizeof(kTopics[0]))];
    const QString msg = QString::fromUtf8(input.mid(1));
    const QJsonObject item{{QStringLiteral("code"), QStringLiteral("hk00700")}, {QStringLiteral("msg"), msg}};
    const QJsonObject frame{{QStringLiteral("topic"), QString::fromLatin1(topic)},
                            {QStringLiteral("items"), QJsonArray{item, item}},
                            {QStringLiteral("subRep"), QJsonDocument::fromJson(msg.toUtf8()).array()}};
    readFrame(QJsonDocument(frame).toJson(QJsonDocument::Compact));
    return 0;
}
