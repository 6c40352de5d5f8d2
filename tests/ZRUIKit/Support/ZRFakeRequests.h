#pragma once

// The requests of a fake service: answered inside the call, as a cache hit
// is, or held until the test releases them, in any order, later or never.
// An answer is built when it is given, from the fake's state at that moment,
// so a test sets what a reply carries and then releases it. Requests still
// held when the fake goes are never answered, as the real services promise.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZRFakeRequests
{
public:
    using Answer = std::function<void(bool ok)>;

    // Requests of these operations (of every one when empty) wait from now on.
    void hold(const QStringList &ops = {});
    // Later requests are answered inside the call again; held ones keep waiting.
    void answerAtOnce();
    // Requests of the operation fail (false and an empty value) from now on.
    void setFailing(const QString &op, bool failing = true);

    // Ids of the waiting requests, oldest first.
    QList<quint64> pendingIds() const;
    // Answers one waiting request: with success unless its operation fails,
    // or as `ok` says. False when the id is not waiting.
    bool release(quint64 requestId, std::optional<bool> ok = std::nullopt);
    // Answers the requests waiting now, oldest first (ones their answers make
    // keep waiting); returns how many.
    int releaseAll();
    // Forgets every waiting request unanswered.
    void dropAll();

    // For the fakes: a request's id (from 1), recorded with its call before
    // submit answers it at once or keeps it.
    quint64 newId() { return ++m_lastId; }
    void submit(quint64 requestId, const QString &op, Answer answer);

private:
    struct Pending
    {
        quint64 id = 0;
        QString op;
        Answer answer;
    };

    bool okFor(const QString &op) const { return !m_failing.contains(op); }

    quint64 m_lastId = 0;
    bool m_holdAll = false;
    QSet<QString> m_held;
    QSet<QString> m_failing;
    QList<Pending> m_pending;
};
