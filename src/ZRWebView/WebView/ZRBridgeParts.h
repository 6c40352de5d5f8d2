#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

// Requests a page sends in parts, put together again. A request larger than
// one message can carry comes as parts 0 .. count-1 of one key, in order, all
// from one origin; the last part completes it. A request that breaks the
// order, changes its count or origin, or grows past the cap is refused and
// forgotten. The parts of one page never hold more than the cap together.
// Main thread.
class ZRWEBVIEW_EXPORT ZRBridgeParts
{
public:
    // The largest request: the largest file a page may upload.
    static constexpr qint64 kMaxRequestBytes = qint64(64) << 20;
    static constexpr int kMaxParts = 4096;
    // Requests being put together at once.
    static constexpr int kMaxOpen = 8;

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

    qint64 bufferedBytes() const { return m_buffered; }
    int openRequests() const { return int(m_open.size()); }

private:
    struct Assembly
    {
        QUrl origin;
        int count = 0;
        int received = 0;
        QByteArray bytes;
    };

    Result refuse(const QString &key, const char *reason);

    QHash<QString, Assembly> m_open;
    qint64 m_buffered = 0;
};
