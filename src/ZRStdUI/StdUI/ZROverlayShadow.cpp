/*
 * Gives a widget a shadow in one of two ways. The direct way installs or updates a drop-shadow
 * effect on the widget itself. The other creates an attachment object that puts a plate under the
 * widget, watches the widget's events and runs the direct way on the plate. A dynamic property on
 * the widget holds the attachment, and through it later calls refresh or detach the shadow.
 */
#include "ZRStdUI/StdUI/ZROverlayShadow.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char kAttachmentProperty[] = "zrOverlayShadowAttachment";
constexpr double kPlateAlphaScale = 2.0;

// Carries the shadow under its target: a black rounded plate nobody sees.
class LightModelPlate : public QWidget
{
public:
    LightModelPlate(QWidget *parent, int radius)
        : QWidget(parent)
        , m_radius(std::max(radius, 0))
    {
        // The plate is a sibling of the target, so clicks that land on it must pass through to
        // what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The effect takes its shape and strength from the painted pixels, so the plate has to be
        // opaque although the target lies over it.
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(rect(), m_radius, m_radius);
    }

private:
    int m_radius;
};

// Ties a plate to its target. It is a child of the target and dies with it, while the plate is a
// child of the target's parent.
class LightModelAttachment : public QObject
{
public:
    LightModelAttachment(QWidget *target, const QString &colorToken, int blur, int radius, const QColor &fallback)
        : QObject(target)
        , m_target(target)
        , m_plate(new LightModelPlate(target->parentWidget(), radius))
        , m_colorToken(colorToken)
        , m_blur(blur)
        , m_fallback(fallback)
    {
        m_plate->show();
        target->installEventFilter(this);
    }
    // The plate would outlive the target, since their common parent owns it. If the parent has
    // deleted it first, the QPointer is null and the delete does nothing.
    ~LightModelAttachment() override { delete m_plate; }

    // Until the deferred deletion runs, neither the plate nor the filter acts.
    void release()
    {
        m_target->removeEventFilter(this);
        if (m_plate)
            m_plate->hide();
    }

    void apply()
    {
        if (!m_plate)
            return;
        place();
        // The offset is 0 because place() already sets the plate low. The alpha is doubled: 40
        // becomes 80, and 200 is capped at 255.
        zroverlay::applyOverlayShadow(m_plate, m_colorToken, m_blur, 0, m_fallback, kPlateAlphaScale);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target && m_plate) {
            // Besides position and visibility, a new style can change the token's colour and a new
            // screen the pixel ratio, so these events apply the shadow again too.
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::StyleChange:
            case QEvent::ScreenChangeInternal:
                apply();
                break;
            // Hiding a widget does not hide its siblings, so the plate has to be hidden
            // separately.
            case QEvent::Hide:
                m_plate->hide();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QRect g = m_target->geometry();
        // Inset by 1 at the left, right and bottom and by 16 at the top: a target at (100, 50) of
        // 200 x 120 gives a plate at (101, 66) of 198 x 103.
        const QRect plate(g.x() + 1, g.y() + 16, g.width() - 2, g.height() - 17);
        // Reached when the target is at most 2 wide or at most 17 high.
        if (plate.isEmpty())
            return;
        if (m_plate->geometry() != plate)
            m_plate->setGeometry(plate);
        m_plate->stackUnder(m_target);
        // Asks about visibility relative to the parent, so the plate is also marked visible when
        // the window is not shown yet.
        m_plate->setVisible(m_target->isVisibleTo(m_target->parentWidget()));
    }

    QWidget *m_target;
    QPointer<LightModelPlate> m_plate;
    QString m_colorToken;
    int m_blur;
    QColor m_fallback;
};

LightModelAttachment *attachmentOf(QWidget *widget)
{
    // The cast relies on the property holding only what attachLightModelShadow() stores; an unset
    // property gives nullptr.
    return widget ? static_cast<LightModelAttachment *>(widget->property(kAttachmentProperty).value<QObject *>())
                  : nullptr;
}

} // namespace

namespace zroverlay {

double devicePixelRatioFor(const QWidget *widget)
{
    if (!widget)
        return 1.0;
    const QWidget *window = widget->window() ? widget->window() : widget;
    const double ratio = window->devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

bool applyOverlayShadow(QWidget *widget, const QString &colorToken, int blur, int offsetY, const QColor &fallback,
                        double alphaScale)
{
    if (!widget)
        return false;
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(widget->graphicsEffect());
    if (!effect) {
        // A widget holds one graphics effect and installing another deletes it, so a foreign
        // effect is left in place and reported as false.
        if (widget->graphicsEffect())
            return false;
        effect = new QGraphicsDropShadowEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    const double ratio = devicePixelRatioFor(widget);
    // The division is on integers and drops the fraction before scaling: blur 3 gives 7, and at
    // ratio 1.5 a radius of 10.5.
    const double radius = double(std::max(blur, 0) * 5 / 2) * ratio;
    if (!qFuzzyCompare(effect->blurRadius(), radius))
        effect->setBlurRadius(radius);
    const QPointF offset(0, offsetY * ratio);
    if (effect->offset() != offset)
        effect->setOffset(offset);
    QColor color;
    if (!colorToken.isEmpty())
        color = *ZRUiResProvider::instance().color(colorToken);
    if (!color.isValid())
        color = fallback;
    // With neither token nor fallback valid, the effect keeps the colour it has; the shadow still
    // counts as applied.
    if (!color.isValid())
        return true;
    if (alphaScale > 0 && !qFuzzyCompare(alphaScale, 1.0))
        color.setAlpha(std::clamp(int(std::lround(color.alpha() * alphaScale)), 0, 255));
    effect->setColor(color);
    return true;
}

bool attachLightModelShadow(QWidget *widget, const QString &colorToken, int blur, int plateRadius,
                            const QColor &fallback)
{
    if (!widget || !widget->parentWidget())
        return false;
    if (LightModelAttachment *existing = attachmentOf(widget)) {
        existing->apply();
        return true;
    }
    auto *attachment = new LightModelAttachment(widget, colorToken, blur, plateRadius, fallback);
    widget->setProperty(kAttachmentProperty, QVariant::fromValue<QObject *>(attachment));
    attachment->apply();
    return true;
}

void refreshLightModelShadow(QWidget *widget)
{
    if (LightModelAttachment *attachment = attachmentOf(widget))
        attachment->apply();
}

void detachLightModelShadow(QWidget *widget)
{
    LightModelAttachment *attachment = attachmentOf(widget);
    if (!attachment)
        return;
    // Cleared before the deferred deletion, so that a new attach in the meantime creates its own
    // attachment instead of finding this one.
    widget->setProperty(kAttachmentProperty, QVariant());
    // Reattaching (on a style change, say) must not stack a second plate.
    attachment->release();
    attachment->deleteLater();
}

void clearOverlayShadow(QWidget *widget)
{
    if (widget && qobject_cast<QGraphicsDropShadowEffect *>(widget->graphicsEffect()))
        widget->setGraphicsEffect(nullptr);
}

} // namespace zroverlay
