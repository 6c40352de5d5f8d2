/*
 * Draws a loading ring from three tinted SVG pieces and turns it with a timer, or shows a message
 * with a retry link. Two levels of graphics effect share the work: one per piece lays a fixed
 * alpha gradient over its shape, and one on the parent spinner rotates the finished ring.
 * setPresentation() picks size and direction, and setState() picks what is visible. State changes,
 * show events and hide events all end in syncAnimation(), the one place that starts or stops the
 * timer.
 */
#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"

#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <array>

namespace {

// 40 ms between frames gives about 25 repaints a second, and only while the timer runs.
constexpr int kFrameMs = 40;

// Recolours its widget with a vertical alpha gradient and turns it about its centre.
class CZRLoadingEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    // The points are fractions of the widget's size, so one gradient serves both icon sizes: (0.5,
    // 0.95) on a 28 by 28 piece becomes (14, 26.6). Until this is called the effect leaves colours
    // alone, which is how the spinner's own effect works.
    void setGradient(QPointF start, QPointF end, float startAlpha, float endAlpha)
    {
        m_gradient = true;
        m_start = start;
        m_end = end;
        m_startAlpha = startAlpha;
        m_endAlpha = endAlpha;
        update();
    }
    void setRotation(double degrees)
    {
        m_angle = degrees;
        update();
    }
    double rotation() const { return m_angle; }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        if (pixmap.isNull())
            return;
        // The size is taken in logical units because the gradient and the painter work in them;
        // raw pixel counts would misplace both on a scaled display.
        const QSizeF size = pixmap.deviceIndependentSize();
        if (m_gradient) {
            // The colour is looked up at each draw, so a repaint picks up the current value of the
            // token.
            QColor color = zrColorOf(QStringLiteral("ct-icon-loading"));
            QColor from = color;
            from.setAlphaF(m_startAlpha);
            QColor to = color;
            to.setAlphaF(m_endAlpha);
            QLinearGradient gradient(QPointF(m_start.x() * size.width(), m_start.y() * size.height()),
                                     QPointF(m_end.x() * size.width(), m_end.y() * size.height()));
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, to);
            QPainter tint(&pixmap);
            // SourceIn keeps the pixmap's alpha and multiplies it by the gradient's, so the fill
            // colours the drawn shape and leaves transparent pixels transparent.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRectF(QPointF(0, 0), size), gradient);
        }
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The offset is where the pixmap sits in the painter's coordinates; without it the ring
        // would turn about a point other than its own middle.
        const QPointF centre = QPointF(offset) + QPointF(size.width() / 2, size.height() / 2);
        painter->translate(centre);
        painter->rotate(m_angle);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    bool m_gradient = false;
    QPointF m_start;
    QPointF m_end;
    float m_startAlpha = 1.0f;
    float m_endAlpha = 1.0f;
    double m_angle = 0;
};

struct PieceSpec
{
    const char *name16;
    const char *name28;
    QPointF start;
    QPointF end;
    float startAlpha;
    float endAlpha;
};

// Listed from bottom to top, as later siblings stack above earlier ones. The first two gradients
// run vertically and both reach alpha 0.5 at their upper end, so the strokes match in strength
// there, while their lower ends are 0 and 1. The third fades from 1 to 0 over a twentieth of the
// width, 1.4 units at size 28.
const PieceSpec kPieces[3] = {
    {"icon_loading_left_16.svg", "icon_loading_left_28.svg", {0.5, 0.95}, {0.5, 0.125}, 0.0f, 0.5f},
    {"icon_loading_right_16.svg", "icon_loading_right_28.svg", {0.5, 0.95}, {0.5, 0.125}, 1.0f, 0.5f},
    {"icon_loading_cap_16.svg", "icon_loading_cap_28.svg", {0.5, 0.85}, {0.55, 0.85}, 1.0f, 0.0f},
};

} // namespace

// The widgets, timer and layout are held as plain pointers because Qt's parent tree deletes them;
// this struct owns none of them.
struct CZRLoadingIndicator::Private
{
    EnZRState state = kLoading;
    EnZRLayout layout = kVertical;
    int spinnerSize = 28;
    QWidget *content = nullptr;
    QWidget *spinner = nullptr;
    std::array<ZRSvgWidget *, 3> pieces{};
    // The effect on the spinner container; its angle is the only thing that changes from frame to
    // frame.
    CZRLoadingEffect *spinnerEffect = nullptr;
    ZRLabel *text = nullptr;
    ZRButton *retry = nullptr;
    QTimer *timer = nullptr;
    QBoxLayout *contentLayout = nullptr;
    QElapsedTimer clock;
};

CZRLoadingIndicator::CZRLoadingIndicator(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrLoadingIndicator"));
    d->content = new QWidget(this);
    d->spinner = new QWidget(d->content);
    d->spinner->setObjectName(QStringLiteral("zrLoadingSpinner"));
    for (int i = 0; i < 3; ++i) {
        auto *piece = new ZRSvgWidget(d->spinner);
        piece->setIconColorToken(QStringLiteral("ct-icon-loading"));
        auto *effect = new CZRLoadingEffect(piece);
        effect->setGradient(kPieces[i].start, kPieces[i].end, kPieces[i].startAlpha, kPieces[i].endAlpha);
        piece->setGraphicsEffect(effect);
        d->pieces[i] = piece;
    }
    // An effect on the container renders the pieces, with their own effects applied, into one
    // pixmap first, so the gradients turn along with the ring.
    d->spinnerEffect = new CZRLoadingEffect(d->spinner);
    d->spinner->setGraphicsEffect(d->spinnerEffect);

    d->text = new ZRLabel(d->content);
    d->text->setObjectName(QStringLiteral("zrLoadingText"));
    d->text->setZrStyle(ZRLabel::kBody);
    d->text->setTextColorKey(QStringLiteral("ct-text-h2"));
    d->text->setAlignment(Qt::AlignCenter);
    d->text->setFixedHeight(16);

    d->retry = new ZRButton(d->content);
    d->retry->setObjectName(QStringLiteral("zrLoadingRetry"));
    // A link, so that it reads as something to click beside the message.
    d->retry->setZrStyle(ZRButton::kLink);
    d->retry->setFont(d->text->font());
    d->retry->setFixedHeight(16);
    connect(d->retry, &ZRButton::clicked, this, &CZRLoadingIndicator::retryRequested);

    d->timer = new QTimer(this);
    d->timer->setObjectName(QStringLiteral("zrLoadingTimer"));
    d->timer->setInterval(kFrameMs);
    connect(d->timer, &QTimer::timeout, this, &CZRLoadingIndicator::step);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 17, 20, 17);
    outer->addWidget(d->content, 0, Qt::AlignCenter);

    // This first call also creates the content layout. The widget is not visible yet, so
    // setState() leaves the timer stopped until the first show event.
    setPresentation(kVertical, 28);
    setState(kLoading, QString(), QString());
}

CZRLoadingIndicator::~CZRLoadingIndicator() = default;

// Can be called again at any time: it swaps the size and the SVG set and turns the existing
// layout. A size of 20, for example, is treated as 28.
void CZRLoadingIndicator::setPresentation(EnZRLayout layout, int size)
{
    d->layout = layout;
    d->spinnerSize = size == 16 ? 16 : 28;
    d->spinner->setFixedSize(d->spinnerSize, d->spinnerSize);
    for (int i = 0; i < 3; ++i) {
        ZRSvgWidget *piece = d->pieces[i];
        piece->setIconSize(d->spinnerSize);
        piece->setSvgName(QLatin1String(d->spinnerSize == 16 ? kPieces[i].name16 : kPieces[i].name28));
        // The pieces lie exactly on top of one another and are placed by hand, since the spinner
        // has no layout of its own.
        piece->setGeometry(0, 0, d->spinnerSize, d->spinnerSize);
    }
    if (!d->contentLayout) {
        d->contentLayout = new QBoxLayout(QBoxLayout::TopToBottom, d->content);
        d->contentLayout->setContentsMargins(0, 0, 0, 0);
        d->contentLayout->setSpacing(4);
        d->contentLayout->addWidget(d->spinner, 0, Qt::AlignCenter);
        d->contentLayout->addWidget(d->text, 0, Qt::AlignCenter);
        d->contentLayout->addWidget(d->retry, 0, Qt::AlignCenter);
    }
    d->contentLayout->setDirection(layout == kVertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    updateGeometry();
}

// Replaces the state and both texts together. An error with an empty retry text shows the message
// alone. The state has to be stored before syncAnimation(), which reads it.
void CZRLoadingIndicator::setState(EnZRState state, const QString &text, const QString &retryText)
{
    d->state = state;
    d->text->setText(text);
    d->retry->setText(retryText);
    d->spinner->setVisible(state == kLoading);
    d->retry->setVisible(state == kError && !retryText.isEmpty());
    syncAnimation();
    updateGeometry();
}

CZRLoadingIndicator::EnZRState CZRLoadingIndicator::state() const
{
    return d->state;
}

double CZRLoadingIndicator::spinnerAngle() const
{
    return d->spinnerEffect->rotation();
}

QSize CZRLoadingIndicator::sizeHint() const
{
    // The added 40 by 34 equals the outer layout's margins, 20 + 20 across and 17 + 17 down;
    // change both together.
    return d->content->sizeHint() + QSize(40, 34);
}

void CZRLoadingIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    syncAnimation();
}

void CZRLoadingIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    syncAnimation();
}

// Safe to call repeatedly. The clock restarts only when the timer was idle, so setting a new text
// while loading does not make the ring jump back to its starting angle.
void CZRLoadingIndicator::syncAnimation()
{
    if (isVisible() && d->state == kLoading) {
        if (!d->timer->isActive()) {
            d->clock.start();
            d->timer->start();
        }
    } else {
        d->timer->stop();
    }
}

// Taking the remainder of the elapsed time keeps the speed steady when ticks arrive late: at 1250
// ms the remainder 250 gives 90 degrees, and the angle stays below 360.
void CZRLoadingIndicator::step()
{
    // The phase follows the clock, not the tick count: one clockwise turn a second.
    d->spinnerEffect->setRotation(double(d->clock.elapsed() % 1000) * 360.0 / 1000.0);
}
