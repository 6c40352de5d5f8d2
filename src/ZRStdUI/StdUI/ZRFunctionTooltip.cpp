/*
 * Shows a short text in a small floating window that points at a control. showAbove() does the
 * work in order: it stores the text, finds the allowed area, chooses the side, moves the window
 * and then places the arrow. bodyRect() is the shared geometry for sizing, placing and painting.
 * The background and text are painted on m_canvas through the event filter. Whether the window is
 * translucent is settled once in the constructor and decides margins, arrow, round corners and
 * shadow.
 */
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZROverlayShadow.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// The body's place inside the shadow margin.
constexpr int kBodyX = 30;
constexpr int kBodyY = 30;
constexpr int kTipBodyHeight = 28;
// Kept free in the window's height on either side, so the window size does not depend on where the
// tip appears.
constexpr int kTipArrowHeight = 6;
} // namespace

ZRFunctionTooltip::ZRFunctionTooltip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                          | Qt::NoDropShadowWindowHint)
{
    // Must come first: the arrow's visibility and applyShadow() below depend on the result.
    m_translucent = zrcomposition::useTranslucentBackground(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("zrFunctionTooltipCanvas"));
    m_canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_canvas->setGeometry(rect());

    m_arrow = new ZRSvgWidget(m_canvas);
    m_arrow->setIconSize(15);
    m_arrow->setFixedSize(15, kTipArrowHeight);
    m_arrow->setIconColorToken(QStringLiteral("ct-tooltip-guide-fill"));
    // Beside the arrow an opaque window would show its own background.
    m_arrow->setVisible(m_translucent);

    m_canvas->installEventFilter(this);
    applyShadow();
}

ZRFunctionTooltip::~ZRFunctionTooltip()
{
    m_canvas->removeEventFilter(this);
    // Deleting the arrow here takes it out of the canvas's children, so the canvas does not delete
    // it again.
    delete m_arrow;
}

QFont ZRFunctionTooltip::tooltipFont()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    return font;
}

QRect ZRFunctionTooltip::bodyRect() const
{
    // The 24 pixels are the two side insets of 12 that paintBody() leaves around the text; both
    // must change together.
    const int width = QFontMetrics(tooltipFont()).horizontalAdvance(m_text) + 24;
    if (!m_translucent)
        return QRect(0, 0, width, kTipBodyHeight);
    return QRect(kBodyX, m_below ? kBodyY + kTipArrowHeight : kBodyY, width, kTipBodyHeight);
}

QString ZRFunctionTooltip::text() const
{
    return m_text;
}

bool ZRFunctionTooltip::isBelow() const
{
    return m_below;
}

QSize ZRFunctionTooltip::sizeHint() const
{
    const QRect body = bodyRect();
    if (!m_translucent)
        return body.size();
    // A body of 84 by 28 gives a window of 144 by 94. An opaque window has no margin and is the
    // body alone.
    return QSize(body.width() + 2 * kBodyX, body.height() + 2 * kBodyY + kTipArrowHeight);
}

void ZRFunctionTooltip::showAbove(const QRect &controlRect, const QString &text)
{
    // Hides the tip but leaves the previous text stored.
    if (text.isEmpty()) {
        hide();
        return;
    }
    m_text = text;

    // Inside the window of the control it describes, as menus and popups are.
    QRect area = zrPopupArea(parentWidget(), controlRect.center(), sizeHint());
    if (area.isEmpty()) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    }
    // Last resort when no screen is known either: the control's surroundings, grown by the tip's
    // size, so that the clamping below has a real area.
    if (area.isEmpty()) {
        const QSize own = sizeHint();
        area = controlRect.adjusted(-own.width(), -own.height(), own.width(), own.height());
    }

    // Above needs 10 pixels of gap plus the body. With the area starting at 0, a control at y = 30
    // gives -8 and the tip goes below. This must be set before bodyRect() is read, as it shifts
    // the body down by the arrow's height.
    m_below = controlRect.top() - 10 - kTipBodyHeight < area.top();
    resize(sizeHint());

    const QRect body = bodyRect();
    int left = controlRect.center().x() - body.width() / 2;
    // Keeps the body inside the area; if it is wider than the area, its left edge wins. In an area
    // of 800 pixels from 0, a body of 84 centred on 790 would start at 748 and is moved to 716.
    left = std::max(area.left(), std::min(left, std::max(area.left(), area.right() + 1 - body.width())));
    // QRect::bottom() is the last row inside the control, so 11 leaves the same gap of 10 as
    // above.
    const int top = m_below ? controlRect.bottom() + 11 : controlRect.top() - body.height() - 10;
    // The window is placed so that the body lands on the computed point; the shadow margin may
    // reach outside the area.
    move(left - body.x(), top - body.y());

    m_arrow->setSvgName(m_below ? QStringLiteral("tooltip_function_arrow_up_15.svg")
                                : QStringLiteral("tooltip_function_arrow_down_15.svg"));
    // The lower bound wins when the body is narrower than the arrow's range.
    const int arrowX = std::max(body.left() + 2, std::min(controlRect.center().x() - x() - 7, body.right() - 16));
    const int arrowY = m_below ? body.top() - kTipArrowHeight : body.bottom() + 1;
    m_arrow->move(arrowX, arrowY);

    show();
    // If the tip is already visible at the same size, show() and resize() repaint nothing, yet the
    // text may be new.
    m_canvas->update();
}

bool ZRFunctionTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && event->type() == QEvent::Paint) {
        // A painter may open on the canvas only while its paint event is being delivered, so this
        // is the one place to call paintBody(). Returning true skips the canvas's own painting.
        paintBody();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZRFunctionTooltip::paintBody()
{
    QPainter painter(m_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRect body = bodyRect();
    ZRTokenColor fill(QStringLiteral("ct-special-tooltip-tour"));
    painter.setBrush(fill.value());
    // An opaque window stays square, since its own background would show in the corners.
    const int radius = m_translucent ? 2 : 0;
    painter.drawRoundedRect(body, radius, radius);
    ZRTokenColor textColor(QStringLiteral("ct-text-anti"));
    painter.setFont(tooltipFont());
    painter.setPen(textColor.value());
    painter.drawText(body.adjusted(12, 6, -12, -6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void ZRFunctionTooltip::applyShadow()
{
    // An opaque window has no margin around the body to hold a shadow.
    if (!m_translucent)
        return;
    zroverlay::applyOverlayShadow(m_canvas, QStringLiteral("ct-shadow-soft"), 16, 8, QColor(), 1.0);
}

void ZRFunctionTooltip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The canvas covers the whole window, so bodyRect() and the arrow position mean the same in
    // both.
    m_canvas->setGeometry(rect());
}

void ZRFunctionTooltip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyShadow();
    // Once more after the window exists, when its pixel ratio is known.
    QTimer::singleShot(0, this, [this] { applyShadow(); });
}

void ZRFunctionTooltip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal) {
        // Another screen may have another pixel ratio, so the shadow is applied again.
        applyShadow();
    } else if (event->type() == QEvent::StyleChange) {
        applyShadow();
        m_canvas->update();
    }
    QWidget::changeEvent(event);
}
