#include "ZRBizData/Quote/Push/ZRPushPostQueue.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Notes how many messages were seen when each queued call on the watched
// object began.
class PostQueueCallCounter : public QObject
{
public:
    explicit PostQueueCallCounter(const QStringList &seen)
        : m_seen(seen)
    {
    }
    QList<qsizetype> seenAtCall;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            seenAtCall.append(m_seen.size());
        return QObject::eventFilter(watched, event);
    }

private:
    const QStringList &m_seen;
};

std::shared_ptr<ZRMessageBody> postQueueBody(const char *text)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(text);
    return body;
}

} // namespace

// The receivers see the messages in posting order, all of them from one
// queued call; what a receiver posts while they are delivered comes after
// them. Messages of an owner that is gone are never delivered.
TEST(PushPostQueue, DeliversInPostingOrderFromOneCallWhileTheOwnerLives)
{
    IZRMessageDispatch::init();
    QCoreApplication::sendPostedEvents();
    QObject receiver;
    QStringList seen;
    auto owner = std::make_unique<QObject>();
    ZRPushPostQueue queue(owner.get());
    const auto record = [&](ZRMsgId id, std::shared_ptr<ZRMessageBody> body) {
        seen.append(QStringLiteral("%1:%2").arg(id).arg(QString::fromStdString(body->exdata())));
        if (body->exdata() == "b")
            queue.post(kZRMsg_QuotePush, postQueueBody("again"));
    };
    IZRMessageDispatch::bind(kZRMsg_RawPush, record, &receiver);
    IZRMessageDispatch::bind(kZRMsg_QuotePush, record, &receiver);
    PostQueueCallCounter counter(seen);
    owner->installEventFilter(&counter);

    queue.post(kZRMsg_RawPush, postQueueBody("a"));
    queue.post(kZRMsg_QuotePush, postQueueBody("b"));
    queue.post(kZRMsg_RawPush, postQueueBody("c"));
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, QStringList({QStringLiteral("%1:a").arg(kZRMsg_RawPush),
                                 QStringLiteral("%1:b").arg(kZRMsg_QuotePush),
                                 QStringLiteral("%1:c").arg(kZRMsg_RawPush),
                                 QStringLiteral("%1:again").arg(kZRMsg_QuotePush)}));
    EXPECT_EQ(counter.seenAtCall, QList<qsizetype>({0, 3}));

    seen.clear();
    counter.seenAtCall.clear();
    queue.post(kZRMsg_RawPush, postQueueBody("d"));
    owner.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(counter.seenAtCall.isEmpty());

    IZRMessageDispatch::unBind(&receiver);
    IZRMessageDispatch::unInit();
}
