#pragma once

#include "ZRStdUI/Notification/ZRNotificationItem.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <memory>

class CZRNotificationCard;

enum EnZRNotifyChannel {
    kNotifyChannelPrimary = 0,
    kNotifyChannelSecondary = 1,
};

// A stack of at most three notification cards in the upper right corner of a
// host window's content area. The host gives it the content rectangle and the
// notifications; capacityFreed tells it when another one fits. On a narrow
// host the stack moves below the toast band.
class ZRSTDUI_EXPORT CZRNotificationArea : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxOnScreen = 3;
    static constexpr int kMargin = 16;
    static constexpr int kSpacing = 12;
    static constexpr int kToastReserveWidth = 320;
    static constexpr int kToastYieldOffset = 48;

    explicit CZRNotificationArea(QWidget *parent = nullptr);
    ~CZRNotificationArea() override;

    // Shows or merges a notification; false when three cards are shown and
    // the item merges with none of them.
    bool present(const ZRNotificationItem &item);
    // Whether present would merge the item into a shown card.
    bool mergesWithShown(const ZRNotificationItem &item) const;
    bool hasCapacity() const;
    void clear();
    // The host's content area in the parent's coordinates.
    void setHostContentRect(const QRect &rect);

    static EnZRNotifyChannel channelFor(bool first, bool second);

Q_SIGNALS:
    void capacityFreed();
    void activated(int action, const QString &target, const QString &title);

private:
    void removeCard(CZRNotificationCard *card);
    void cardClicked(CZRNotificationCard *card);
    void layoutCards();

    struct Private;
    std::unique_ptr<Private> d;
};
