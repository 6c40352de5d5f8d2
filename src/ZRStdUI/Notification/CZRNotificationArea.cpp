/*
 * Keeps a vertical stack of notification cards in step with one list of entries: a notification
 * either updates the shown card that has its merge key or gets a new card at the bottom of the
 * stack. Each card's signals lead back here, where its entry is removed, the rest are laid out
 * again and capacityFreed is emitted. A click also emits activated, after the card has left the
 * list. Nothing shows until setHostContentRect has supplied a non-empty rectangle.
 */
#include "ZRStdUI/Notification/CZRNotificationArea.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"

#include <algorithm>
#include <vector>

namespace {

// The host is wide when the toast band and two columns of cards fit beside each other.
constexpr int kWideHostWidth =
    CZRNotificationArea::kToastReserveWidth + 2 * (CZRNotificationCard::kWidth + CZRNotificationArea::kMargin);
// 16 + 48 + 24 = 88 pixels below the host's top, against 16 on a wide host.
constexpr int kNarrowTop = CZRNotificationArea::kMargin + CZRNotificationArea::kToastYieldOffset + 24;

} // namespace

struct CZRNotificationArea::Private
{
    struct Entry
    {
        QString mergeKey;
        int action = 0;
        QString target;
        std::unique_ptr<CZRNotificationCard> card;
    };

    // Oldest first, which is also top to bottom on screen. Insertions and erasures invalidate
    // iterators, so none may be kept across removeCard.
    std::vector<Entry> entries;
    QRect hostRect;
    bool narrowLogged = false;

    std::vector<Entry>::iterator find(const CZRNotificationCard *card)
    {
        return std::find_if(entries.begin(), entries.end(), [card](const Entry &e) { return e.card.get() == card; });
    }
    // Only order cards (type 1) merge.
    static QString mergeKeyOf(const ZRNotificationItem &item)
    {
        return item.type == 1 ? QString::fromStdString(item.mergeKey) : QString();
    }
    std::vector<Entry>::iterator findMerge(const ZRNotificationItem &item)
    {
        const QString mergeKey = mergeKeyOf(item);
        if (mergeKey.isEmpty())
            return entries.end();
        return std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.mergeKey == mergeKey; });
    }
};

CZRNotificationArea::CZRNotificationArea(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrNotificationArea"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    hide();
}

// The cards are both owned by the entries and children of the area. The entries go first, and each
// card then leaves the child list, so QWidget's destructor does not delete it again.
CZRNotificationArea::~CZRNotificationArea() = default;

bool CZRNotificationArea::present(const ZRNotificationItem &item)
{
    // Merging comes before the capacity check, so an update still gets through with three cards
    // shown. The card keeps its place and its running lifetime.
    if (auto it = d->findMerge(item); it != d->entries.end()) {
        it->card->setContent(item.title, item.body);
        it->action = item.action;
        it->target = QString::fromStdString(item.target);
        it->card->setActionable(item.action != 0);
        return true;
    }
    if (d->entries.size() >= size_t(kMaxOnScreen))
        return false;

    auto card = std::make_unique<CZRNotificationCard>(this);
    CZRNotificationCard *raw = card.get();
    raw->setContent(item.title, item.body);
    raw->setActionable(item.action != 0);
    connect(raw, &CZRNotificationCard::dismissed, this, [this, raw] { removeCard(raw); });
    connect(raw, &CZRNotificationCard::clicked, this, [this, raw] { cardClicked(raw); });
    // While the area is hidden this only marks the card as shown; its show event, which starts the
    // lifetime, comes when layoutCards shows the area.
    raw->show();
    d->entries.push_back({Private::mergeKeyOf(item), item.action, QString::fromStdString(item.target), std::move(card)});
    layoutCards();
    return true;
}

bool CZRNotificationArea::mergesWithShown(const ZRNotificationItem &item) const
{
    return d->findMerge(item) != d->entries.end();
}

bool CZRNotificationArea::hasCapacity() const
{
    return d->entries.size() < size_t(kMaxOnScreen);
}

// Deletes the cards at once and, unlike removeCard, emits no capacityFreed.
void CZRNotificationArea::clear()
{
    d->entries.clear();
    hide();
}

void CZRNotificationArea::setHostContentRect(const QRect &rect)
{
    if (rect == d->hostRect)
        return;
    d->hostRect = rect;
    layoutCards();
}

// Secondary only for (false, true); with both or neither set the answer is primary.
EnZRNotifyChannel CZRNotificationArea::channelFor(bool first, bool second)
{
    return !first && second ? kNotifyChannelSecondary : kNotifyChannelPrimary;
}

void CZRNotificationArea::cardClicked(CZRNotificationCard *card)
{
    auto it = d->find(card);
    if (it == d->entries.end())
        return;
    // Copied first, because removeCard erases the entry that the iterator points to.
    const int action = it->action;
    const QString target = it->target;
    const QString title = card->title();
    card->hide();
    removeCard(card);
    if (action != 0)
        Q_EMIT activated(action, target, title);
}

void CZRNotificationArea::removeCard(CZRNotificationCard *card)
{
    auto it = d->find(card);
    if (it == d->entries.end())
        return;
    // The card may be the sender of the signal being handled: delete it later.
    CZRNotificationCard *taken = it->card.release();
    d->entries.erase(it);
    taken->setParent(nullptr);
    taken->deleteLater();
    layoutCards();
    Q_EMIT capacityFreed();
}

void CZRNotificationArea::layoutCards()
{
    if (d->hostRect.isEmpty() || d->entries.empty()) {
        hide();
        return;
    }
    const bool wide = d->hostRect.width() >= kWideHostWidth;
    const int top = d->hostRect.top() + (wide ? kMargin : kNarrowTop);
    if (!wide && !d->narrowLogged) {
        d->narrowLogged = true;
        ZRLOG_INFO(StdUI, "[NotifyCard] 宿主内容区宽度 {} < {}，通知卡片让位到轻提示带之下", d->hostRect.width(),
                   kWideHostWidth);
    }
    int y = 0;
    for (const Private::Entry &entry : d->entries) {
        entry.card->move(0, y);
        y += entry.card->height() + kSpacing;
    }
    // Right-aligned with a 16 pixel margin: a host at x 0 with width 1400 puts the stack at 1400 -
    // 488 = 912. Each card adds its height plus 12, so three cards give y = 366, and dropping the
    // last gap leaves a height of 354.
    setGeometry(d->hostRect.left() + d->hostRect.width() - (CZRNotificationCard::kWidth + kMargin), top,
                CZRNotificationCard::kWidth, y > 0 ? y - kSpacing : y);
    raise();
    show();
}
