#include "ZRWebView/WebView/ZRBridgePolls.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineUrlRequestJob>

std::pair<ZRBridgeCallbackPtr, std::shared_ptr<ZRBridgePolls>> ZRBridgePolls::open(QWebEngineUrlRequestJob *job)
{
    auto polls = std::make_shared<ZRBridgePolls>();
    const std::weak_ptr<ZRBridgePolls> weak = polls;
    const ZRBridgeCallbackPtr callback = ZRBridgeCallback::withSink(
        [weak](ZRBridgeCallback::Outcome outcome, const QByteArray &body) {
            if (const std::shared_ptr<ZRBridgePolls> held = weak.lock())
                held->take(outcome, body);
        },
        true);
    polls->m_callback = callback;
    polls->wait(job);
    return {callback, polls};
}

void ZRBridgePolls::poll(QWebEngineUrlRequestJob *job)
{
    // One poll at a time: an earlier one still waiting is given up.
    if (m_job && m_job != job)
        std::exchange(m_job, nullptr)->fail(QWebEngineUrlRequestJob::RequestAborted);
    if (m_job != job)
        wait(job);
    flush();
}

void ZRBridgePolls::wait(QWebEngineUrlRequestJob *job)
{
    m_job = job;
    const std::weak_ptr<ZRBridgePolls> weak = weak_from_this();
    QObject::connect(job, &QObject::destroyed, [weak, job] {
        const std::shared_ptr<ZRBridgePolls> held = weak.lock();
        if (!held || held->m_job != job)
            return;
        // Nobody comes for the answers any more.
        held->m_job = nullptr;
        if (const ZRBridgeCallbackPtr callback = held->m_callback.lock(); callback && !callback->isSettled()) {
            ZRLOG_INFO(Web, "persistent query: its frame is gone, given up");
            callback->drop();
        }
    });
}

void ZRBridgePolls::take(ZRBridgeCallback::Outcome outcome, const QByteArray &body)
{
    if (m_ended)
        return;
    switch (outcome) {
    case ZRBridgeCallback::Outcome::Success:
        if (m_answers.size() >= kMaxWaitingAnswers) {
            ZRLOG_WARN(Web, "persistent query: page not polling, oldest answer dropped");
            m_answers.removeFirst();
        }
        m_answers.append(body);
        break;
    case ZRBridgeCallback::Outcome::Failure:
        m_failure = body;
        m_ended = true;
        break;
    case ZRBridgeCallback::Outcome::Dropped:
        m_answers.clear();
        m_dropped = true;
        m_ended = true;
        break;
    }
    flush();
}

void ZRBridgePolls::flush()
{
    if (!m_job)
        return;
    if (!m_answers.isEmpty()) {
        QJsonArray batch;
        for (const QByteArray &answer : std::as_const(m_answers))
            batch.append(QString::fromUtf8(answer));
        m_answers.clear();
        ZRBridgeCallback::replyTo(std::exchange(m_job, nullptr), kBatchContentType,
                                  QJsonDocument(batch).toJson(QJsonDocument::Compact));
        return;
    }
    if (m_dropped) {
        std::exchange(m_job, nullptr)->fail(QWebEngineUrlRequestJob::RequestAborted);
    } else if (m_ended) {
        ZRBridgeCallback::replyTo(std::exchange(m_job, nullptr), ZRBridgeCallback::kFailureContentType, m_failure);
    }
}
