#pragma once

// Records the messages of some ids as the bus delivers them. flush() waits
// until everything posted before it has arrived: the bus keeps the posting
// order, so a marker posted last arrives last.
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include <initializer_list>
#include <memory>
#include <vector>

class ZRMessageRecorder : public QObject
{
public:
    struct Message
    {
        ZRMsgId id = 0;
        std::shared_ptr<ZRMessageBody> body; // null when posted without one
    };

    explicit ZRMessageRecorder(std::initializer_list<ZRMsgId> ids)
    {
        for (const ZRMsgId id : ids)
            IZRMessageDispatch::bind(
                id, [this](ZRMsgId got, std::shared_ptr<ZRMessageBody> body) { m_messages.push_back({got, body}); },
                this);
        IZRMessageDispatch::bind(kMarker, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ++m_markers; }, this);
    }

    bool flush(int timeoutMs = 20000)
    {
        const int want = ++m_posted;
        IZRMessageDispatch::postAsync(kMarker, std::make_shared<ZRMessageBody>());
        QDeadlineTimer deadline(timeoutMs);
        while (m_markers < want) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    std::vector<Message> of(ZRMsgId id) const
    {
        std::vector<Message> out;
        for (const Message &m : m_messages)
            if (m.id == id)
                out.push_back(m);
        return out;
    }
    const std::vector<Message> &all() const { return m_messages; }
    // Forgets everything posted so far, delivered or not.
    bool clear()
    {
        const bool flushed = flush();
        m_messages.clear();
        return flushed;
    }

private:
    static constexpr ZRMsgId kMarker = 0x7fff0001;
    std::vector<Message> m_messages;
    int m_posted = 0;
    int m_markers = 0;
};
