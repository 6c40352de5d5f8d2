#pragma once
// The market API's reads sent in this turn of the event loop, by what they
// ask: a read identical to one of them (same method, URL, parameters and
// timeout) is not sent again but answered by that one's reply, every caller in
// the order it asked. Only callers of one turn share: nothing can have happened
// between their asks, so none gets an answer older than an event it reacts to
// (a read asked again after a reconnect is sent anew). Writes never come here.
// Main thread only.
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ZRBIZDATA_EXPORT ZRInFlightReads
{
public:
    using Callback = std::function<void(bool, const QJsonValue &)>;

    // The callers of one request sent.
    class Batch
    {
        friend class ZRInFlightReads;
        QString m_requestId;
        QString m_key;
        QList<Callback> m_callbacks;
    };
    using BatchPtr = std::shared_ptr<Batch>;

    // When a read with this key was sent in this turn, the callback (taken
    // only then) waits for its reply and that read's request id is returned;
    // else empty, the callback left with the caller.
    QString join(const QString &key, Callback &&callback);
    // A new batch for a request about to be sent; an empty key shares it with nobody.
    BatchPtr open(const QString &key, const QString &requestId, Callback callback);
    // The batch's callers, in order. It leaves the table first, so that a
    // read asked for from inside a callback is sent anew.
    QList<Callback> close(const BatchPtr &batch);
    // Reads asked for from now on are sent anew (the turn ended, new request
    // headers, a new login); the ones in flight still answer the callers they have.
    void clear();
    bool isEmpty() const { return m_open.isEmpty(); }

private:
    QHash<QString, BatchPtr> m_open;
};
