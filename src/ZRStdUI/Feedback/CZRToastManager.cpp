/*
 * Keeps one record per registered widget, holding its toast, timer, current request and short
 * queue. A caller takes a context from contextFor(), and show() checks it against the live host
 * before queuing the request. Impl::next() moves the queue on, both when a request meets an idle
 * host and when the display timer fires, and presentCurrent() draws whatever is current. Hiding or
 * closing a host, or clearAll(), empties it and raises its generation, which invalidates window
 * contexts taken earlier.
 */
#include "ZRStdUI/Feedback/CZRToastManager.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRToast.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <vector>

struct CZRToastManager::Impl
{
    struct Host
    {
        // These are QPointers because Qt's parent tree can delete the widgets first; they then
        // read as null and are tested before use.
        QPointer<QWidget> widget;
        QPointer<QWidget> area;
        QPointer<CZRToast> toast;
        std::unique_ptr<QTimer> timer;
        // Starts at 1, so the 0 in a context without a host matches no host.
        uint64_t generation = 1;
        // Set while a request is on display. An empty value means the host is idle, and show()
        // then starts the next request itself.
        std::optional<ZRFeedbackRequest> current;
        std::deque<ZRFeedbackRequest> queue;
    };

    // Hosts are held by pointer, so a Host keeps its address when others are added or removed.
    std::map<QString, std::unique_ptr<Host>> hosts;
    QString defaultKey;
    int displayTimeMs = kDisplayTimeMs;

    Host *find(const QString &key) const
    {
        auto it = hosts.find(key);
        return it == hosts.end() ? nullptr : it->second.get();
    }
    std::pair<QString, Host *> findByWidget(const QWidget *widget) const
    {
        for (const auto &[key, host] : hosts) {
            if (host->widget == widget)
                return {key, host.get()};
        }
        return {QString(), nullptr};
    }
    const Host *target(const ZRFeedbackContext &context, QString *key) const;
    void next(Host &host);
    void presentCurrent(Host &host);
    void clear(Host &host);
};

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Age in milliseconds compared as unsigned: a creation time in the future is too old as well.
bool tooOld(int64_t createdAt)
{
    return uint64_t(CZRUserFeedback::now() - createdAt) > uint64_t(CZRToastManager::kAgeLimitMs);
}

// A request without a dedupe value is never merged. The window is not compared, because show()
// calls this only with requests held by the same host.
bool sameNotice(const ZRFeedbackRequest &held, const ZRFeedbackRequest &request)
{
    return !request.dedupe.isEmpty() && held.dedupe == request.dedupe
           && held.sessionGeneration == request.sessionGeneration;
}

// The initialiser is positional, so its order must follow the declaration order of the context's
// fields.
ZRFeedbackContext contextOf(const ZRFeedbackRequest &request)
{
    return {request.scope, request.window, request.windowGeneration, request.sessionGeneration, request.operation};
}

} // namespace

// Finds the host that may show a request now, or null. Scope 1 goes to the default host and other
// scopes use the context's window key. The key is written only on success.
const CZRToastManager::Impl::Host *CZRToastManager::Impl::target(const ZRFeedbackContext &context, QString *key) const
{
    if (context.sessionGeneration != CZRUserFeedback::sessionGeneration())
        return nullptr;
    const QString hostKey = context.scope == 1 ? defaultKey : context.window;
    const Host *host = find(hostKey);
    if (!host)
        return nullptr;
    // Only scope 0 is tied to a window generation; an application-wide request stays valid after
    // its host was hidden and shown again.
    if (context.scope == 0 && host->generation != context.windowGeneration)
        return nullptr;
    if (!host->widget || !host->widget->isVisible())
        return nullptr;
    if (key)
        *key = hostKey;
    return host;
}

// Ends the current request and starts the next usable one. If there is none, the single-shot timer
// stays stopped and the host is idle until show() wakes it.
void CZRToastManager::Impl::next(Host &host)
{
    host.current.reset();
    if (host.toast)
        host.toast->hide();
    while (!host.queue.empty()) {
        const ZRFeedbackRequest &front = host.queue.front();
        // Checked again here because a request ages while it waits and the session may have
        // changed. At the default 3000 ms, the last of three requests queued behind a new toast
        // waits about 9000 ms, just inside the 9999 ms limit.
        if (!tooOld(front.createdAt) && front.sessionGeneration == CZRUserFeedback::sessionGeneration())
            break;
        ZRLOG_INFO(StdUI, "[feedback] dropped operation={} reason=queue-age-or-session", utf8(front.operation));
        host.queue.pop_front();
    }
    if (!host.widget || !host.widget->isVisible() || host.queue.empty())
        return;
    host.current = std::move(host.queue.front());
    host.queue.pop_front();
    presentCurrent(host);
    host.timer->start(displayTimeMs);
}

// Also called for a resize, theme or language change while a toast is up. It leaves the timer
// alone, so a refresh does not lengthen the display time.
void CZRToastManager::Impl::presentCurrent(Host &host)
{
    if (!host.widget || !host.toast || !host.current)
        return;
    QRect area = host.widget->contentsRect();
    if (host.area) {
        const QRect inner = host.area->contentsRect();
        // The toast is a child of the host widget, so the area is converted to the host's
        // coordinates. mapTo() needs the area to lie inside that widget's tree.
        area = QRect(host.area->mapTo(host.widget, inner.topLeft()), inner.size());
    }
    const ZRFeedbackRequest &request = *host.current;
    // The text is resolved at each call instead of being stored, which lets a language change
    // retranslate a visible toast.
    const QString text = substituteArguments(request.key != 0 ? IZRLang::tr(request.key) : request.text,
                                             request.arguments);
    host.toast->present(text, request.level, area.width() - kSideMargin);
    // Centred in the area: one 400 wide starting at 0 limits the toast to 368, and a toast 200
    // wide then sits at x = 100, 24 below the top.
    host.toast->move((area.width() - host.toast->width()) / 2 + area.left(), area.top() + kTopOffset);
    host.toast->show();
    host.toast->raise();
}

// Raising the generation makes show() refuse a late window request whose context was taken before
// the clear.
void CZRToastManager::Impl::clear(Host &host)
{
    ++host.generation;
    host.timer->stop();
    host.current.reset();
    host.queue.clear();
    if (host.toast)
        host.toast->hide();
}

CZRToastManager &CZRToastManager::instance()
{
    static CZRToastManager manager;
    return manager;
}

CZRToastManager::CZRToastManager()
    : d(std::make_unique<Impl>())
{
    auto refresh = [this] {
        for (auto &entry : d->hosts)
            d->presentCurrent(*entry.second);
    };
    connect(&ZRThemeManager::instance(), &ZRThemeManager::themeChanged, this, refresh);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [refresh](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
}

CZRToastManager::~CZRToastManager() = default;

QString CZRToastManager::registerWindow(QWidget *window, bool isDefault, QWidget *area)
{
    if (!window || !window->isWindow())
        return QString();
    return registerHost(window, isDefault, area);
}

QString CZRToastManager::registerPanel(QWidget *panel, QWidget *area)
{
    return registerHost(panel, false, area);
}

QString CZRToastManager::registerHost(QWidget *widget, bool isDefault, QWidget *area)
{
    if (!widget)
        return QString();
    // Registering a widget twice returns its existing key; isDefault and area count only the first
    // time.
    if (auto [key, host] = d->findByWidget(widget); host)
        return key;

    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto host = std::make_unique<Impl::Host>();
    host->widget = widget;
    host->area = area;
    host->toast = new CZRToast(widget);
    host->timer = std::make_unique<QTimer>();
    host->timer->setSingleShot(true);
    host->timer->setTimerType(Qt::PreciseTimer);
    connect(host->timer.get(), &QTimer::timeout, this, [this, key] {
        if (Impl::Host *h = d->find(key))
            d->next(*h);
    });
    // The key is captured because the host's QPointer is already null when destroyed is emitted,
    // so a search by widget would fail.
    connect(widget, &QObject::destroyed, this, [this, key] { d->hosts.erase(key); });
    widget->installEventFilter(this);
    if (area && area != widget)
        area->installEventFilter(this);
    d->hosts.emplace(key, std::move(host));
    if (isDefault)
        d->defaultKey = key;
    return key;
}

// Undoes registerHost(): filters, toast, connection, then the record, whose timer goes with it.
// The key is a copy, so it stays valid during the erase.
void CZRToastManager::unregisterWindow(QWidget *widget)
{
    auto [key, host] = d->findByWidget(widget);
    if (!host)
        return;
    if (host->widget)
        host->widget->removeEventFilter(this);
    if (host->area)
        host->area->removeEventFilter(this);
    if (host->toast)
        host->toast->deleteLater();
    if (host->widget)
        disconnect(host->widget, &QObject::destroyed, this, nullptr);
    d->hosts.erase(key);
}

// Walks up the parents to the nearest registered host, so a widget inside a registered panel gets
// the panel, not its window. Without a host the window stays empty and the generation 0.
ZRFeedbackContext CZRToastManager::contextFor(QWidget *widget) const
{
    ZRFeedbackContext context = CZRUserFeedback::applicationContext();
    context.scope = 0;
    context.window.clear();
    context.windowGeneration = 0;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto [key, host] = d->findByWidget(w); host) {
            context.window = key;
            context.windowGeneration = host->generation;
            return context;
        }
        // The walk stops at a top-level window but continues through a popup, so a menu's feedback
        // reaches the host that opened it.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            break;
    }
    return context;
}

// Applies the same target checks as show(), apart from age, so a caller can learn whether the host
// is still valid.
QWidget *CZRToastManager::windowFor(const ZRFeedbackContext &context) const
{
    const Impl::Host *host = d->target(context, nullptr);
    return host ? host->widget.data() : nullptr;
}

// The checks run in order: target, age, duplicates, then queue room. A duplicate of the visible or
// a waiting request is discarded and does not restart the timer.
bool CZRToastManager::show(const ZRFeedbackRequest &request)
{
    QString key;
    if (!d->target(contextOf(request), &key)) {
        ZRLOG_INFO(StdUI, "[feedback] dropped operation={} window={} reason={}", utf8(request.operation),
                   utf8(request.window), "invalid-target-generation-or-session");
        return false;
    }
    if (tooOld(request.createdAt)) {
        ZRLOG_INFO(StdUI, "[feedback] dropped operation={} window={} reason={}", utf8(request.operation),
                   utf8(request.window), "request-age");
        return false;
    }
    Impl::Host &host = *d->find(key);
    bool merged = host.current && sameNotice(*host.current, request);
    for (const ZRFeedbackRequest &waiting : host.queue)
        merged = merged || sameNotice(waiting, request);
    if (merged) {
        ZRLOG_INFO(StdUI, "[feedback] merged operation={} window={}", utf8(request.operation), utf8(key));
        return false;
    }
    // The limit counts waiting requests, not the visible one. When three are waiting, a fourth
    // pushes out the oldest.
    if (host.queue.size() >= size_t(kQueueLimit)) {
        ZRLOG_INFO(StdUI, "[feedback] dropped operation={} reason=queue-overflow", utf8(host.queue.front().operation));
        host.queue.pop_front();
    }
    host.queue.push_back(request);
    // An idle host shows the request at once, and the count logged below is then 0.
    if (!host.current)
        d->next(host);
    ZRLOG_INFO(StdUI, "[feedback] routed operation={} window={} queued={}", utf8(request.operation), utf8(key),
               host.queue.size());
    return true;
}

void CZRToastManager::clearAll()
{
    for (auto &[key, host] : d->hosts) {
        d->clear(*host);
        ZRLOG_INFO(StdUI, "[feedback] cleared window={} generation={}", utf8(key), host->generation);
    }
}

CZRToast *CZRToastManager::toastOf(QWidget *widget) const
{
    auto [key, host] = d->findByWidget(widget);
    return host ? host->toast.data() : nullptr;
}

// Takes effect from the next toast on, as a running timer keeps its interval. Negative values
// become 0.
void CZRToastManager::setDisplayTimeMs(int ms)
{
    d->displayTimeMs = std::max(0, ms);
}

int CZRToastManager::displayTimeMs() const
{
    return d->displayTimeMs;
}

// Markers are collected first and the output is built from the untouched input. With "%3 %1" and
// the arguments x, y, the sorted numbers are 1 and 3, so %1 takes x and %3 takes y, giving "y x".
QString CZRToastManager::substituteArguments(const QString &text, const QStringList &arguments)
{
    // A marker is '%' and one or two digits with a value from 1 to 99.
    struct Marker
    {
        qsizetype at;
        qsizetype length;
        int number;
    };
    std::vector<Marker> markers;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%' || !text[i + 1].isDigit())
            continue;
        int number = text[i + 1].digitValue();
        qsizetype length = 2;
        // At most two digits are read, so "%100" is marker 10 followed by a literal 0.
        if (i + 2 < text.size() && text[i + 2].isDigit()) {
            number = number * 10 + text[i + 2].digitValue();
            length = 3;
        }
        if (number >= 1 && number <= 99)
            markers.push_back({i, length, number});
    }
    // The n-th lowest marker number takes the n-th argument.
    std::vector<int> numbers;
    for (const Marker &m : markers)
        numbers.push_back(m.number);
    std::sort(numbers.begin(), numbers.end());
    // Removing duplicates gives a repeated marker the same argument at each place.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const Marker &m : markers) {
        const auto rank = std::lower_bound(numbers.begin(), numbers.end(), m.number) - numbers.begin();
        // A marker without an argument stays in the text: from is not advanced, so a later copy
        // includes it.
        if (rank >= arguments.size())
            continue;
        out += QStringView(text).mid(from, m.at - from);
        out += arguments[rank];
        from = m.at + m.length;
    }
    out += QStringView(text).mid(from);
    return out;
}

// Keeps toasts in place and clears hosts that go away. It only observes; the event goes on to its
// receiver. A close followed by a hide raises the generation twice, which does no harm as
// generations are only compared for equality.
bool CZRToastManager::eventFilter(QObject *watched, QEvent *event)
{
    for (auto &[key, host] : d->hosts) {
        if (watched != host->widget && watched != host->area)
            continue;
        const QEvent::Type type = event->type();
        if (watched == host->widget) {
            if (type == QEvent::Resize || type == QEvent::StyleChange) {
                d->presentCurrent(*host);
            } else if (type == QEvent::Hide || type == QEvent::Close) {
                d->clear(*host);
                ZRLOG_INFO(StdUI, "[feedback] cleared window={} reason=hide-or-close generation={}", utf8(key),
                           host->generation);
            }
        } else if (type == QEvent::Move || type == QEvent::Resize) {
            d->presentCurrent(*host);
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}
