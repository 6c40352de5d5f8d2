/*
 * Builds the frameless popup window and the helpers that popups share for text, fonts, placement
 * and modal waiting. A popup is constructed on a host, filled through setContentWidget, sized and
 * placed by applyLayout, then shown by present. The title bar's close button and Escape both go
 * through close, and closeEvent queues the deletion, so no pointer to the popup may be kept past
 * that. Placement runs from applyLayout through zrPopupArea to popupWindowArea, which finds the
 * window to stay inside.
 */
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// Where the window a popup opened from `anchor` belongs to lies on screen:
// past the popups and tool tips opened from one another (a sub-menu, a tooltip
// over a menu), the anchor's window, or the window that one is transient for
// when it has no parent; empty while that window is not shown.
QRect popupWindowArea(const QWidget *anchor)
{
    const QWidget *window = anchor ? anchor->window() : nullptr;
    // Climbs from a menu or tooltip to the window of its parent, and stops at the first window of
    // another type or one without a parent.
    while (window && window->parentWidget()
           && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
        window = window->parentWidget()->window();
    if (!window)
        return {};
    // windowHandle is null until the native window has been created, so a transient parent can be
    // found only after that.
    if (const QWindow *own = window->windowHandle(); own && !window->parentWidget())
        if (const QWindow *parent = own->transientParent(); parent && parent->isVisible())
            return parent->geometry();
    return window->isVisible() ? window->geometry() : QRect();
}

// `start` moved so that [start, start + length) lies in [low, low + room).
int keptInside(int start, int length, int low, int room)
{
    // With low 0 and room 1000, a length of 300 starting at 900 moves back to 700. A length of
    // 1200 does not fit, so it starts at low and overhangs the far end, keeping its beginning
    // visible.
    return std::max(std::min(start, std::max(low + room - length, low)), low);
}

// The popup's one-pixel edge, drawn over its children: the window systems
// this client runs on draw no frame or shadow around a frameless window, and
// without an edge a popup melts into a surface of its own colour.
class ZRPopupEdge : public QWidget
{
public:
    explicit ZRPopupEdge(QWidget *popup)
        : QWidget(popup)
    {
        setObjectName(QStringLiteral("zrPopupEdge"));
        // The edge covers the whole popup, so it must let the mouse through to the title bar and
        // the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps Qt from filling this widget's background; only the outline is to be drawn over
        // what lies below.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(zrColorOf(QStringLiteral("ct-line-h2")));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

void zrApplyPopupFrameStyle(QWidget *)
{
}

QString zrPopupDisplayText(const QString &text)
{
    QString out = text;
    // The order matters: the typed backslash-n pairs become real line breaks first, so that the
    // next step turns both kinds into U+2028.
    out.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QChar(0x2028));
    return out;
}

QRect zrPopupArea(const QWidget *anchor, const QPoint &reference, const QSize &size)
{
    // A reference point between or outside the screens finds none; the anchor's screen is used
    // then.
    QScreen *screen = QGuiApplication::screenAt(reference);
    if (!screen && anchor)
        screen = anchor->screen();
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    // Only the part of the window on this screen counts, so a window half off the screen offers
    // just its visible half.
    const QRect window = popupWindowArea(anchor) & area;
    if (window.isEmpty())
        return area;
    // Each side is judged alone. For a size of 360 by 280 and a window of 800 by 200, left and
    // right narrow to the window, while top and bottom stay those of the screen.
    if (window.width() >= size.width()) {
        area.setLeft(window.left());
        area.setRight(window.right());
    }
    if (window.height() >= size.height()) {
        area.setTop(window.top());
        area.setBottom(window.bottom());
    }
    return area;
}

QString zrPlainToolTip(const QString &text)
{
    // Text that Qt would not take for markup is already shown literally, so it passes unchanged;
    // the rest is escaped.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

ZRLabel *zrMakePopupHeading(QWidget *parent, const QString &objectName)
{
    auto *heading = new ZRLabel(parent);
    heading->setObjectName(objectName);
    heading->setZrStyle(ZRLabel::kH2);
    heading->setFontWeight(QFont::DemiBold);
    heading->setTextColorKey(QStringLiteral("ct-text-h1"));
    heading->setTextOverflow(ZRLabel::kWrap);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return heading;
}

QFont zrPopupBodyFont(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    if (const ZRFontTokenLoader::FontToken *token = ZRFontTokenLoader::instance().token(QStringLiteral("body")))
        font.setPixelSize(token->fontSize);
    font.setWeight(QFont::Normal);
    return font;
}

int zrPopupButtonWidth(const QWidget *button, const QString &text)
{
    return QFontMetrics(button->font()).horizontalAdvance(text) + 24;
}

// The result tells the caller whether watched may still be touched. Quitting the loop counts only
// once exec is running, so start must show the popup and return without ending the wait itself.
bool zrExecModal(QObject *watched, const std::function<void(QEventLoop &loop)> &start)
{
    QEventLoop loop;
    bool destroyed = false;
    // The loop is the connection's context, so the connection ends with it and the lambda cannot
    // write to destroyed after this function has returned.
    QObject::connect(watched, &QObject::destroyed, &loop, [&] {
        destroyed = true;
        loop.quit();
    });
    start(loop);
    loop.exec();
    return !destroyed;
}

void zrShowPopupStatusIcon(ZRSvgWidget *icon, ZRPopupStatus status)
{
    const char *svg = "icon_notification_question_24.svg";
    const char *token = "ct-notification-question";
    // There is no default label: kQuestion and unlisted values leave the switch with the
    // question's icon and colour set above.
    switch (status) {
    case ZRPopupStatus::kImportant:
        svg = "icon_notification_important_18.svg";
        token = "ct-notification-important";
        break;
    case ZRPopupStatus::kUpdate:
        svg = "icon_notification_update_24.svg";
        token = "ct-notification-update";
        break;
    case ZRPopupStatus::kSuccess:
        svg = "icon_notification_success_24.svg";
        token = "ct-notification-success";
        break;
    case ZRPopupStatus::kWarn:
        svg = "icon_notification_warn_24.svg";
        token = "ct-notification-warn";
        break;
    case ZRPopupStatus::kQuestion:
        break;
    }
    icon->setSvgName(QLatin1String(svg));
    icon->setIconColorToken(QLatin1String(token));
}

// The Qt parent is the host's top-level window, not the host itself, so the popup is owned by that
// window and stays above it as its dialog would.
ZRPopup::ZRPopup(QWidget *parent)
    : QWidget(parent ? parent->window() : nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    // closeEvent does the deleting, so Qt's own deletion on close stays off.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A host inside the window can go while the window lives on, and ownership would not cover
    // that. A host that is itself a window deletes the popup as its child.
    if (parent && !parent->isWindow())
        connect(parent, &QObject::destroyed, this, &QObject::deleteLater);

    m_background.setToken(QStringLiteral("ct-block-prominent"));
    m_titleBar = new ZRPopupTitleBar(this);
    setMinimumPanelSize(QSize(360, 280));
    connect(m_titleBar, &ZRPopupTitleBar::closeRequested, this, &QWidget::close);

    m_contentArea = new QWidget(this);
    m_contentArea->setObjectName(QStringLiteral("zrPopupContentArea"));
    auto *contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar, 0);
    // The stretch of 1 gives spare height to the content area, so the title bar keeps its own
    // height.
    layout->addWidget(m_contentArea, 1);

    connect(m_titleBar, &ZRPopupTitleBar::backRequested, this, &ZRPopup::backRequested);
    connect(m_titleBar, &ZRPopupTitleBar::forwardRequested, this, &ZRPopup::forwardRequested);

    // Last, so it lies over the title bar and the content.
    m_edge = new ZRPopupEdge(this);
}

ZRPopup::~ZRPopup() = default;

void ZRPopup::setTitle(const QString &title)
{
    m_titleBar->setTitle(title);
}

QString ZRPopup::title() const
{
    return m_titleBar->title();
}

void ZRPopup::setCloseVisible(bool visible)
{
    m_titleBar->setCloseVisible(visible);
}

void ZRPopup::setNavigationVisible(bool visible)
{
    m_titleBar->setNavigationVisible(visible);
}

void ZRPopup::setNavigationState(bool backEnabled, bool forwardEnabled)
{
    m_titleBar->setNavigationState(backEnabled, forwardEnabled);
}

void ZRPopup::setSeparatorVisible(bool visible)
{
    m_titleBar->setSeparatorVisible(visible);
}

void ZRPopup::setTitleBarVisible(bool visible)
{
    // Compared with a flag of its own, because isVisible on the title bar is also false as long as
    // the popup itself is not shown.
    if (visible == m_titleBarVisible)
        return;
    m_titleBarVisible = visible;
    m_titleBar->setVisible(visible);
    // The next applyLayout reads the size hint: let it see the change now.
    if (layout())
        layout()->activate();
}

bool ZRPopup::isTitleBarVisible() const
{
    return m_titleBarVisible;
}

ZRPopupTitleBar *ZRPopup::titleBar() const
{
    return m_titleBar;
}

QWidget *ZRPopup::contentArea() const
{
    return m_contentArea;
}

QWidget *ZRPopup::contentWidget() const
{
    return m_contentWidget;
}

void ZRPopup::setContentWidget(QWidget *widget)
{
    if (widget == m_contentWidget)
        return;
    // The cast relies on the constructor's QVBoxLayout, so the content area's layout must not be
    // replaced by another type.
    auto *contentLayout = static_cast<QVBoxLayout *>(m_contentArea->layout());
    if (m_contentWidget) {
        contentLayout->removeWidget(m_contentWidget);
        // Taking the parent away also hides the old widget, and from here on the popup no longer
        // deletes it. Passing null to this method just empties the content area.
        m_contentWidget->setParent(nullptr);
    }
    m_contentWidget = widget;
    if (widget)
        contentLayout->addWidget(widget, 0);
}

void ZRPopup::setMinimumPanelSize(const QSize &size)
{
    if (size.width() > 0)
        m_minimumPanelWidth = size.width();
    if (size.height() > 0)
        m_minimumPanelHeight = size.height();
}

QSize ZRPopup::minimumPanelSize() const
{
    return QSize(m_minimumPanelWidth, m_minimumPanelHeight);
}

// Turns one requested side into pixels, never below the minimum. With a minimum of 360, -1 with a
// hint of 420 gives 420, a request of 200 gives 360, and 0 or -5 gives 360 with a warning.
int ZRPopup::resolveAxisSize(const char *name, int requested, int minimum, int hint)
{
    if (requested == -1)
        return hint <= 0 ? minimum : std::max(hint, minimum);
    if (requested > 0)
        return std::max(requested, minimum);
    ZRLOG_WARN(StdUI, "[popup] invalid panel {} size {}, expected >0 or -1; fallback to {}", name, requested,
               minimum);
    return minimum;
}

void ZRPopup::applyLayout(QWidget *anchor, int width, int height)
{
    applyLayout(anchor, width, height, kCenterOnAnchor);
}

// Works out the size first, then the area, then the position, because centring and clamping both
// need the final size. It can be called again when the content changes; kKeepPosition then leaves
// the popup where it is, apart from moving it back inside the area.
void ZRPopup::applyLayout(QWidget *anchor, int width, int height, EnZRPositionMode mode)
{
    // Without an anchor, a 360 by 800 rectangle at the screen origin is centred on. Its centre is
    // (179, 399), so a popup of 360 by 280 would start at (-1, 259) before keptInside corrects it.
    const QRect anchorRect =
        anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect(0, 0, 360, 800);

    // Without a layout the hint is -1, which resolveAxisSize treats as no hint and answers with
    // the minimum.
    const QSize hint = layout() ? layout()->sizeHint() : QSize(-1, -1);
    int w = resolveAxisSize("width", width, m_minimumPanelWidth, hint.width());
    int h = resolveAxisSize("height", height, m_minimumPanelHeight, hint.height());
    // Applied after the minimum, so the cap wins even over a minimum height set above it.
    h = std::min(h, kMaxPanelHeight);
    // A dialog stays inside the window it belongs to, along each side the
    // window can hold it at its smallest; its content scrolls when taller.
    // An anchor inside the popup says nothing of its window; without a
    // parent it keeps to the window it is transient for.
    const QWidget *owner = anchor && anchor->window() != this ? anchor : parentWidget();
    if (!owner && windowHandle() && windowHandle()->transientParent())
        owner = this;
    // The minimum size is passed rather than w and h: a window too small for the full content
    // still confines the popup as long as it can hold the minimum.
    QRect area = zrPopupArea(owner, mode == kKeepPosition ? geometry().center() : anchorRect.center(),
                             minimumPanelSize());
    if (area.isEmpty()) {
        QScreen *primary = QGuiApplication::primaryScreen();
        area = primary ? primary->availableGeometry() : anchorRect;
    }
    // The area has the last word, so on a small screen the popup may end up below its minimum. The
    // inner max keeps the upper bound from falling below 1, which std::clamp requires.
    w = std::clamp(w, 1, std::max(area.width(), 1));
    h = std::clamp(h, 1, std::max(area.height(), 1));

    QPoint pos = mode == kKeepPosition ? this->pos() : anchorRect.center() - QPoint(w / 2, h / 2);
    pos.setX(keptInside(pos.x(), w, area.left(), area.width()));
    pos.setY(keptInside(pos.y(), h, area.top(), area.height()));

    const QSize size(w, h);
    // setFixedSize sets minimum and maximum alike, so comparing both detects an unchanged size and
    // spares a needless relayout.
    if (size != minimumSize() || size != maximumSize())
        setFixedSize(size);
    if (pos != this->pos())
        move(pos);
}

// Neither sizes nor places the popup, so applyLayout belongs before it. Raising and activating
// also bring forward a popup that is already open.
void ZRPopup::present()
{
    show();
    raise();
    activateWindow();
}

void ZRPopup::attachToHostWindow(QWidget *)
{
}

void ZRPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // The popup still exists after this call, since closeEvent only queues the deletion.
        // Accepting the key keeps it from travelling on to a parent.
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZRPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background.value());
}

void ZRPopup::resizeEvent(QResizeEvent *event)
{
    // The edge is in no layout, so it has to follow the popup's size here.
    m_edge->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void ZRPopup::closeEvent(QCloseEvent *event)
{
    // Deferred, so that code still running on the popup, such as the key handler that closed it,
    // can finish. An override that refuses a close must not call this one, as the deletion would
    // be queued all the same.
    deleteLater();
    QWidget::closeEvent(event);
}

void ZRPopup::changeEvent(QEvent *event)
{
    // Sets the token again on a style change so that the next paint uses the current colour;
    // changes arriving during the skin clear pass are passed over.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        m_background.setToken(QStringLiteral("ct-block-prominent"));
        update();
    }
    QWidget::changeEvent(event);
}
