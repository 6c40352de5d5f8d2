#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// What the requests being put together hold in every ZRBridgeParts that
// shares it: one for the process (the engine's), so that each page's parts
// count towards the same bound. Main thread.
struct ZRBridgePartsTotal
{
    qint64 bytes = 0;
};

// Requests a page sends in parts, put together again. A request larger than
// one message can carry comes as parts 0 .. count-1 of one key, in order, all
// from one origin; the last part completes it. A request that breaks the
// order, changes its count or origin, or grows past the cap is refused and
// forgotten. The parts one origin sends never hold more than the cap
// together, nor more than kMaxOpen requests at once, so that a frame of one
// origin cannot keep another's requests out; those of all origins and of
// every page sharing the total never more than kMaxBufferedBytes. Main thread.
class ZRWEBVIEW_EXPORT ZRBridgeParts
{
public:
    // The largest request: the largest file a page may upload.
    static constexpr qint64 kMaxRequestBytes = qint64(64) << 20;
    static constexpr int kMaxParts = 4096;
    // Requests of one origin being put together at once.
    static constexpr int kMaxOpen = 8;
    // What the parts of every origin and page hold together: two of the
    // largest requests at once.
    static constexpr qint64 kMaxBufferedBytes = 2 * kMaxRequestBytes;

    // `total`: what the parts count towards, with those of every other
    // ZRBridgeParts given the same; one of its own when none is given.
    explicit ZRBridgeParts(std::shared_ptr<ZRBridgePartsTotal> total = std::make_shared<ZRBridgePartsTotal>());
    // What it still holds is given back to the total.
    ~ZRBridgeParts();
    ZRBridgeParts(const ZRBridgeParts &) = delete;
    ZRBridgeParts &operator=(const ZRBridgeParts &) = delete;

    enum class Outcome {
        Stored,   // a part before the last
        Complete, // the request is whole: see Result::request
        Refused,  // see Result::refusal; nothing of the key is kept
    };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QByteArray request; // UTF-8, when complete
        QString refusal;
    };

    static constexpr char kTooLarge[] = "request too large";
    static constexpr char kBadPart[] = "invalid request part";

    // Part `index` of `count` of the request `key`. A whole request is part 0 of 1.
    Result add(const QString &key, const QUrl &origin, int index, int count, const QByteArray &bytes);
    void discard(const QString &key);
    void clear();
    // The keys of the requests being put together.
    QStringList keys() const { return m_open.keys(); }

    // What the origin's requests being put together hold.
    qint64 bufferedBytes(const QUrl &origin) const { return m_usage.value(origin).bytes; }
    int openRequests(const QUrl &origin) const { return m_usage.value(origin).open; }
    // What the requests being put together hold, of every origin and of
    // every ZRBridgeParts sharing the total.
    qint64 bufferedBytes() const { return m_total->bytes; }

private:
    struct Assembly
    {
        QUrl origin;
        int count = 0;
        int received = 0;
        QByteArray bytes;
    };

    struct Usage
    {
        int open = 0;
        qint64 bytes = 0;
    };

    Result refuse(const QString &key, const char *reason);
    void forget(QHash<QString, Assembly>::iterator open);

    QHash<QString, Assembly> m_open;
    QHash<QUrl, Usage> m_usage;
    const std::shared_ptr<ZRBridgePartsTotal> m_total;
};
