#include "ZRStdUI/StdUI/ZRCursorSync.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/IZRNativeCursor.h"
#include "ZRStdUI/StdUI/ZRWidgetOf.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

struct StandardShape
{
    Qt::CursorShape shape;
    const char *name;
};

// The shapes the platform has a standard cursor for; every other one
// (blank, split, open and closed hand, drag and bitmap cursors) is left alone.
constexpr StandardShape kStandardShapes[] = {
    {Qt::ArrowCursor, "Arrow"},          {Qt::UpArrowCursor, "UpArrow"},
    {Qt::CrossCursor, "Cross"},          {Qt::WaitCursor, "Wait"},
    {Qt::IBeamCursor, "IBeam"},          {Qt::SizeVerCursor, "SizeVer"},
    {Qt::SizeHorCursor, "SizeHor"},      {Qt::SizeBDiagCursor, "SizeBDiag"},
    {Qt::SizeFDiagCursor, "SizeFDiag"},  {Qt::SizeAllCursor, "SizeAll"},
    {Qt::PointingHandCursor, "PointingHand"}, {Qt::ForbiddenCursor, "Forbidden"},
    {Qt::WhatsThisCursor, "WhatsThis"},  {Qt::BusyCursor, "Busy"},
};

constexpr int kMaxChildDepth = 8;

const char *standardName(Qt::CursorShape shape)
{
    for (const StandardShape &row : kStandardShapes) {
        if (row.shape == shape)
            return row.name;
    }
    return nullptr;
}

const char *nameOf(const std::optional<Qt::CursorShape> &shape)
{
    if (!shape)
        return "null";
    const char *name = standardName(*shape);
    return name ? name : "other";
}

unsigned valueOf(const std::optional<Qt::CursorShape> &shape)
{
    return shape ? unsigned(*shape) : 0u;
}

bool traceEnabled()
{
    static const bool on = qEnvironmentVariableIntValue("ZR_CURSOR_SYNC_TRACE") != 0;
    return on;
}

// Qt on Linux keeps no global cursor of its own: the shape last set through
// this backend is the one shown.
class ZRLinuxNativeCursor : public IZRNativeCursor
{
public:
    std::optional<Qt::CursorShape> currentShape() const override { return m_last; }

    void setWindowShape(QWindow *window, Qt::CursorShape shape) override { apply(window, shape); }

    void setShape(QWindow *window, Qt::CursorShape shape) override { apply(window, shape); }

    bool foreignChildAt(QWindow *window, const QPoint &globalPos) const override
    {
        QWindow *current = window;
        for (int depth = 0; current && depth < kMaxChildDepth; ++depth) {
            QWindow *next = nullptr;
            // Later children lie above earlier ones: the topmost one counts.
            const QObjectList &children = current->children();
            for (auto it = children.crbegin(); it != children.crend(); ++it) {
                auto *child = qobject_cast<QWindow *>(*it);
                if (child && child->isVisible() && child->handle()
                    && child->geometry().contains(current->mapFromGlobal(globalPos))) {
                    next = child;
                    break;
                }
            }
            if (!next)
                return false;
            if (!QWidget::find(next->winId()))
                return true;
            current = next;
        }
        return false;
    }

private:
    void apply(QWindow *window, Qt::CursorShape shape)
    {
        if (window)
            window->setCursor(QCursor(shape));
        m_last = shape;
    }

    std::optional<Qt::CursorShape> m_last;
};

std::unique_ptr<IZRNativeCursor> &backend()
{
    static std::unique_ptr<IZRNativeCursor> instance = std::make_unique<ZRLinuxNativeCursor>();
    return instance;
}

const char *classOf(const QWidget *widget)
{
    return widget->metaObject()->className();
}

void resyncAtPointer()
{
    if (QGuiApplication::overrideCursor())
        return;
    const QPoint pos = QCursor::pos();
    QWidget *widget = QApplication::widgetAt(pos);
    if (!widget)
        return;
    IZRNativeCursor &native = *backend();
    QWindow *handle = widget->window()->windowHandle();
    if (handle && native.foreignChildAt(handle, pos)) {
        if (traceEnabled())
            ZRLOG_INFO(StdUI, "[cursor-sync] skip(foreign-child): widget={} pos={},{}", classOf(widget), pos.x(),
                       pos.y());
        return;
    }
    const Qt::CursorShape shape = widget->cursor().shape();
    const char *shapeName = standardName(shape);
    if (!shapeName) {
        if (traceEnabled())
            ZRLOG_INFO(StdUI, "[cursor-sync] skip(non-standard shape={}): widget={}", int(shape), classOf(widget));
        return;
    }
    const std::optional<Qt::CursorShape> previous = native.currentShape();
    if (previous == shape) {
        if (traceEnabled())
            ZRLOG_INFO(StdUI, "[cursor-sync] ok: widget={} shape={} pos={},{}", classOf(widget), shapeName, pos.x(),
                       pos.y());
        return;
    }
    if (handle)
        native.setWindowShape(handle, shape);
    if (native.currentShape() != shape) {
        native.setShape(handle, shape);
        ZRLOG_INFO(StdUI, "[cursor-sync] resync: widget={} shape={} pos={},{} before=0x{:x}({}) after=0x{:x}",
                   classOf(widget), shapeName, pos.x(), pos.y(), valueOf(previous), nameOf(previous),
                   valueOf(native.currentShape()));
    } else if (traceEnabled()) {
        ZRLOG_INFO(StdUI, "[cursor-sync] fixed via qt: widget={} shape={} (was 0x{:x}({}))", classOf(widget),
                   shapeName, valueOf(previous), nameOf(previous));
    }
}

// Acts only when the pointer enters another top-level window or a window is
// shown or hidden; never swallows an event.
class CZRCursorSyncFilter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (const QWidget *widget = zrWidgetOf(watched)) {
                if (QWidget *top = widget->window(); top && top != m_lastWindow) {
                    m_lastWindow = top;
                    resyncAtPointer();
                }
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (const QWidget *widget = zrWidgetOf(watched); widget && widget->isWindow()) {
                m_lastWindow = nullptr;
                resyncAtPointer();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Guarded: a window destroyed and another made at its address is new.
    QPointer<QWidget> m_lastWindow;
};

bool g_installed = false;

} // namespace

namespace zrcursor {

void install()
{
    if (g_installed)
        return;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    static std::unique_ptr<CZRCursorSyncFilter> filter = std::make_unique<CZRCursorSyncFilter>();
    app->installEventFilter(filter.get());
    g_installed = true;
    ZRLOG_INFO(StdUI, "[cursor-sync] installed (linux)");
}

void setNativeCursor(std::unique_ptr<IZRNativeCursor> native)
{
    if (native)
        backend() = std::move(native);
}

} // namespace zrcursor
