#pragma once

// Spy cards under the four sub-card type ids of the detail column, a log of
// what their modules are told, the shipped skins and the captured posts of
// messages 23 and 25.
#include "ZRCore/Message/ZRMessageIds.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

namespace zrdetailtest {

// "<type> <call> <code>" for every followCode, onShown, onHidden and
// onDetached of a spy module, in order.
QStringList &moduleLog();
// The spy views by type id, as last created; each one's preferred height
// is 40 until the test changes it.
QWidget *spyView(const QString &type);
void setSpyHeight(const QString &type, int height);

// Registers the spy factories (and the real detail module) once per program.
void registerSpyCards();

// Switches the shipped skin ("white" or "black").
void useSkin(bool dark);

// One captured message: lparam and p1.
struct Post
{
    uint64_t lparam = 0;
    uint64_t p1 = 0;
};

// Records every post of one message id while it lives.
class PostRecorder : public QObject
{
public:
    explicit PostRecorder(ZRMsgId id);
    ~PostRecorder() override;
    QList<Post> posts;
};

// Lets the message bus deliver what was posted so far.
void deliverPosts();

} // namespace zrdetailtest
