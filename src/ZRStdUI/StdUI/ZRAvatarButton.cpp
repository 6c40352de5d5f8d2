/*
 * Shows a picture cropped to a circle, or a default icon over a faint placeholder when there is
 * none. Setting a URL or a new diameter leads to requestAvatar(), which asks for a picture in
 * device pixels and numbers the request. The answer goes through setAvatarPixmap(), which also
 * switches the default icon. In parallel the button filters its top-level window's events and
 * listens to that window's screen, and a changed pixel ratio leads back to requestAvatar().
 */
#include "ZRStdUI/StdUI/ZRAvatarButton.h"

#include "ZRCore/Image/ZRImageManager.h"
#include "ZRStdUI/StdUI/ZRImagePixmap.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <cmath>

ZRAvatarButton::ZRAvatarButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_defaultIcon = new ZRSvgWidget(this);
    // The icon lies over the button, so mouse events must pass through it for clicks and hover to
    // work.
    m_defaultIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_defaultIcon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    m_defaultIcon->setSvgName(QStringLiteral("icon_avatar_default_28.svg"));
    // Needs the icon created above, because it sizes it. The diameter starts at 0, so 28 counts as
    // a change.
    setAvatarDiameter(28);
}

ZRAvatarButton::~ZRAvatarButton() = default;

void ZRAvatarButton::setAvatarUrl(const QString &url)
{
    if (url.isEmpty())
        return;
    // The same URL is requested again while no picture is shown, which allows another try after a
    // failed load.
    if (url == m_url && !m_pixmap.isNull())
        return;
    m_url = url;
    requestAvatar();
}

QString ZRAvatarButton::avatarUrl() const
{
    return m_url;
}

void ZRAvatarButton::setAvatarPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    m_defaultIcon->setVisible(m_pixmap.isNull());
    update();
}

void ZRAvatarButton::clearAvatar()
{
    m_url.clear();
    // The number now differs from the one a pending callback captured, so a late answer cannot
    // bring the picture back.
    ++m_requestId;
    setAvatarPixmap(QPixmap());
}

QPixmap ZRAvatarButton::avatarPixmap() const
{
    return m_pixmap;
}

void ZRAvatarButton::setAvatarDiameter(int diameter)
{
    if (diameter <= 0 || diameter == m_diameter)
        return;
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
    m_defaultIcon->setIconSize(diameter);
    update();
    // Until the new size arrives, paintEvent() scales the picture it has.
    requestAvatar();
}

int ZRAvatarButton::avatarDiameter() const
{
    return m_diameter;
}

void ZRAvatarButton::setHoverEffectEnabled(bool on)
{
    if (m_hoverEffect == on)
        return;
    m_hoverEffect = on;
    update();
}

bool ZRAvatarButton::hoverEffectEnabled() const
{
    return m_hoverEffect;
}

QSize ZRAvatarButton::sizeHint() const
{
    return QSize(m_diameter, m_diameter);
}

void ZRAvatarButton::requestAvatar()
{
    // Comes before the URL check so that the window is followed even while no URL is set.
    watchWindow();
    if (m_url.isEmpty())
        return;
    const double ratio = devicePixelRatioF();
    // Device pixels: a diameter of 28 at a ratio of 1.25 asks for 35 x 35.
    const int side = std::max(1, int(std::lround(m_diameter * ratio)));
    m_requestedRatio = ratio;
    // Counting starts at 1, so 0 means that nothing was requested yet.
    const uint64_t id = ++m_requestId;

    ZRImageRequest request;
    request.source = m_url.toStdString();
    request.width = side;
    request.height = side;
    request.devicePixelRatio = float(ratio);
    request.useRequestHooks = false;
    request.timeoutMs = 15000;
    request.retryCount = 1;
    // A newer URL or size supersedes this request: its late answer must not
    // replace the newer picture.
    ZRImageManager::load(this, request, [this, id](const ZRImageResult &result) {
        if (id != m_requestId)
            return;
        // On any other status the button keeps what it shows, be it an earlier picture or the
        // default icon.
        if (result.status == uint8_t(EnZRImageStatus::Ok))
            setAvatarPixmap(zrImageToPixmap(result.image));
    });
}

// Qt 6.4 sends no pixel-ratio change event: follow the window's screen and
// that screen's settings instead.
void ZRAvatarButton::watchWindow()
{
    QWidget *top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    // There is no handle before the native window is created; eventFilter() calls this again on
    // show.
    if (QWindow *handle = top->windowHandle()) {
        // This runs repeatedly for the same window, and the unique connection prevents duplicates.
        // Qt supports that flag only for member functions, not for lambdas.
        connect(handle, &QWindow::screenChanged, this, &ZRAvatarButton::onScreenChanged, Qt::UniqueConnection);
        watchScreen(handle->screen());
    }
}

void ZRAvatarButton::watchScreen(QScreen *screen)
{
    if (screen != m_watchedScreen) {
        // Drops all connections from the old screen to this button, so it no longer triggers ratio
        // checks.
        if (m_watchedScreen)
            disconnect(m_watchedScreen, nullptr, this, nullptr);
        m_watchedScreen = screen;
        if (screen) {
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ZRAvatarButton::checkPixelRatio);
            connect(screen, &QScreen::physicalDotsPerInchChanged, this, &ZRAvatarButton::checkPixelRatio);
            connect(screen, &QScreen::geometryChanged, this, &ZRAvatarButton::checkPixelRatio);
        }
    }
}

void ZRAvatarButton::onScreenChanged(QScreen *screen)
{
    watchScreen(screen);
    checkPixelRatio();
}

void ZRAvatarButton::checkPixelRatio()
{
    // Screen signals also come for changes that leave the ratio alone, such as a new geometry;
    // those must not cause another load.
    if (!m_url.isEmpty() && m_requestId != 0 && devicePixelRatioF() != m_requestedRatio)
        requestAvatar();
}

bool ZRAvatarButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow) {
        // The native window exists from the first show; its screen may differ.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            watchWindow();
            checkPixelRatio();
        } else if (event->type() == QEvent::ScreenChangeInternal)
            checkPixelRatio();
    }
    // The events are only observed; the window still handles them itself.
    return QAbstractButton::eventFilter(watched, event);
}

void ZRAvatarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(rect()));
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    if (m_pixmap.isNull()) {
        painter.setOpacity(0.32);
        painter.fillRect(rect(), m_placeholderColor.value());
        // Opacity is restored so that the hover colour and the picture are not faded too.
        painter.setOpacity(1.0);
    }
    if (m_hoverEffect && (isDown() || underMouse()))
        painter.fillRect(rect(), m_hoverColor.value());
    if (!m_pixmap.isNull()) {
        const double ratio = m_pixmap.devicePixelRatio() > 0 ? m_pixmap.devicePixelRatio() : 1.0;
        // The target is in the picture's own pixels. For a button of 28 and an 84 x 56 picture
        // with ratio 2 it is 56 x 56; scaling keeps 84 x 56 and the crop starts at x 14.
        const QSize target(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
        const QPixmap scaled = m_pixmap.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The overflow of a picture of another shape is cropped evenly.
        const QRect source((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                           target.width(), target.height());
        painter.drawPixmap(QRectF(rect()), scaled, QRectF(source));
    }
}

void ZRAvatarButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        update();
    else if (event->type() == QEvent::ParentChange) {
        watchWindow();
        checkPixelRatio();
    }
    QAbstractButton::changeEvent(event);
}
