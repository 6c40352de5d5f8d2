/*
 * Paints the background of one watch-list row: fill, flash overlay, separator and border. The
 * setters only store state and ask for a repaint; paintEvent() then has resolveRowStyle() turn
 * that state into a style and draws from it. A flash is a timer that moves a progress value from 0
 * to 1, which the style reads as fading opacity. Colours are looked up by token while painting, so
 * no colour is cached in the row.
 */
#include "ZRUIKit/Quote/ZRWatchListRow.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRQuotePreferences.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// A negative alpha keeps the token's own; 0 or more replaces it.
ZRWatchListRowLayer watchListSolidLayer(const char *token, double alpha = -1.0)
{
    ZRWatchListRowLayer layer;
    layer.kind = ZRWatchListRowLayer::kSolid;
    layer.colorToken = QLatin1String(token);
    layer.alpha = alpha;
    return layer;
}

QRect watchListInnerRect(const QRect &line, const ZRWatchListRowStyle &style)
{
    // With insetY 2, a row 48 high has an inner rectangle 44 high.
    return line.adjusted(style.insetX, style.insetY, -style.insetX, -style.insetY);
}

// The rounded shape's outline on the pixel centres of the inner rectangle.
QRectF watchListShape(const QRect &inner)
{
    // A pen 1 wide centred on half coordinates covers whole pixels, which keeps the straight edges
    // crisp.
    return QRectF(inner).adjusted(0.5, 0.5, -0.5, -0.5);
}

// The token's colour, its alpha forced when `alpha` is 0 or more.
QColor watchListColour(const QString &token, double alpha)
{
    QColor colour = zrColorOf(token);
    if (alpha >= 0)
        colour.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return colour;
}

} // namespace

ZRWatchListRow::ZRWatchListRow(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass to whatever lies beneath, so the row can cover content without taking
    // clicks or hover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    IZRMessageDispatch::bind(
        kZRMsg_PriceFlashPrefChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // Switching the preference off ends a running flash at once; switching it on starts
            // nothing.
            if (!ZRQuotePreferences::priceFlashEnabled() && m_flashing)
                stopFlash();
        },
        this);
}

ZRWatchListRow::~ZRWatchListRow()
{
    // The bound callback captures this, so it must be removed before the row goes away.
    IZRMessageDispatch::unBind(this);
}

int ZRWatchListRow::heightForMode(int mode)
{
    return mode == 1 ? 32 : 48;
}

// Depends on its arguments alone. The state picks base and border, pinned picks the variant of the
// base, and flashing adds an overlay without touching either.
ZRWatchListRowStyle ZRWatchListRow::resolveRowStyle(int mode, int state, bool pinned, bool flashing,
                                                    double flashProgress)
{
    ZRWatchListRowStyle style;
    style.insetY = mode == 1 ? 0 : 2;
    switch (state) {
    case 3:
        style.base = watchListSolidLayer(pinned ? "ct-gradient-trends-orange20" : "ct-gradient-trends-orange10");
        style.borderToken = QStringLiteral("ct-gradient-trends-orange30");
        break;
    case 2:
        style.base = pinned ? watchListSolidLayer("ct-gradient-trends-orange5")
                            : watchListSolidLayer("ct-special-list-trade-bg-orange2", 0.05);
        style.borderToken = QStringLiteral("ct-gradient-trends-orange30");
        break;
    case 1:
        style.base = pinned ? watchListSolidLayer("ct-block-tertiary") : watchListSolidLayer("ct-block-hover");
        break;
    default:
        // An unpinned row in any other state keeps the style's default base.
        if (pinned)
            style.base = watchListSolidLayer("ct-block-card");
        break;
    }
    if (flashing) {
        style.overlay.kind = ZRWatchListRowLayer::kGradient;
        style.overlay.gradientFromToken = QStringLiteral("ct-gradient-trends-green0");
        style.overlay.gradientToToken = QStringLiteral("ct-gradient-trends-green10");
        // NaN or infinity counts as 0 and so draws the overlay at full strength; a progress of
        // 0.25 gives opacity 0.75.
        const double progress = std::isfinite(flashProgress) ? qBound(0.0, flashProgress, 1.0) : 0.0;
        style.overlay.opacity = 1.0 - progress;
    }
    return style;
}

void ZRWatchListRow::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The mode decides the height, so the layout must be told; the other setters need only a
    // repaint.
    updateGeometry();
    update();
}

void ZRWatchListRow::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void ZRWatchListRow::setPinned(bool pinned)
{
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    update();
}

void ZRWatchListRow::setRowSeparatorVisible(bool visible)
{
    if (visible == m_rowSeparatorVisible)
        return;
    m_rowSeparatorVisible = visible;
    update();
}

void ZRWatchListRow::setHostPaintsRowBackground(bool hostPaints)
{
    if (hostPaints == m_hostPaintsRowBackground)
        return;
    m_hostPaintsRowBackground = hostPaints;
    update();
}

void ZRWatchListRow::startFlash()
{
    // A flash already running is left to finish, so frequent calls neither restart nor prolong it.
    if (!ZRQuotePreferences::priceFlashEnabled() || m_flashing)
        return;
    // Created on the first flash and reused, so rows that never flash carry no timer.
    if (!m_flashTimer) {
        m_flashTimer = new QTimer(this);
        m_flashTimer->setInterval(kFlashTickMs);
        connect(m_flashTimer, &QTimer::timeout, this, &ZRWatchListRow::advanceFlash);
    }
    m_flashing = true;
    m_flashElapsedMs = 0;
    m_flashProgress = 0.0;
    m_flashTimer->start();
    update();
}

void ZRWatchListRow::stopFlash()
{
    if (m_flashTimer)
        m_flashTimer->stop();
    m_flashing = false;
    m_flashProgress = 1.0;
    m_flashElapsedMs = 0;
    update();
}

void ZRWatchListRow::advanceFlash()
{
    // Time is counted in ticks, not read from a clock, so late ticks stretch the flash.
    m_flashElapsedMs += kFlashTickMs;
    if (m_flashElapsedMs < kFlashDurationMs) {
        m_flashProgress = m_flashElapsedMs / double(kFlashDurationMs);
    } else {
        // Ends in the same state as stopFlash(), ready for another startFlash().
        m_flashTimer->stop();
        m_flashing = false;
        m_flashProgress = 1.0;
        m_flashElapsedMs = 0;
    }
    update();
}

QSize ZRWatchListRow::sizeHint() const
{
    // No preferred width: the expanding policy lets the layout set it, while the height is fixed
    // by the mode.
    return QSize(0, heightForMode(m_mode));
}

QSize ZRWatchListRow::minimumSizeHint() const
{
    return sizeHint();
}

void ZRWatchListRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Repaints on every change event, whatever its type, so the colours are looked up again.
    update();
}

// Reads no member of the row, only the painter, rectangle and style passed in, and restores the
// painter's state afterwards.
void ZRWatchListRow::paintFill(QPainter &painter, const QRect &line, const ZRWatchListRowStyle &style)
{
    const QRect inner = watchListInnerRect(line, style);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF shape = watchListShape(inner);
    // The base goes first so that the translucent overlay blends over it.
    for (const ZRWatchListRowLayer *layer : {&style.base, &style.overlay}) {
        if (layer->kind == ZRWatchListRowLayer::kSolid) {
            const QColor colour = watchListColour(layer->colorToken, layer->alpha);
            // An unknown colour skips this layer only; the other is still drawn.
            if (!colour.isValid())
                continue;
            painter.setBrush(colour);
            painter.drawRoundedRect(shape, style.radius, style.radius);
        } else if (layer->kind == ZRWatchListRowLayer::kGradient) {
            QColor from = zrColorOf(layer->gradientFromToken);
            QColor to = zrColorOf(layer->gradientToToken);
            if (!from.isValid() || !to.isValid())
                continue;
            // Scales the token's own alpha instead of replacing it: alpha 0.2 at opacity 0.5 draws
            // 0.1.
            from.setAlphaF(float(from.alphaF() * layer->opacity));
            to.setAlphaF(float(to.alphaF() * layer->opacity));
            // Both ends share one y, so the colour runs from left to right only.
            QLinearGradient gradient(inner.left(), inner.top(), inner.right(), inner.top());
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, to);
            painter.setBrush(gradient);
            painter.drawRoundedRect(shape, style.radius, style.radius);
        }
    }
    painter.restore();
}

void ZRWatchListRow::paintEvent(QPaintEvent *)
{
    const ZRWatchListRowStyle style = resolveRowStyle(m_mode, m_state, m_pinned, m_flashing, m_flashProgress);
    const QRect r = watchListInnerRect(rect(), style);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPainter painter(this);
    // When the host paints the background, the flash overlay is left to it as well; separator and
    // border are still drawn here.
    if (!m_hostPaintsRowBackground)
        paintFill(painter, rect(), style);
    // States 2 and 3 have a border, so the line is left out there; it takes the bottom pixel row
    // of mode 1.
    if (m_rowSeparatorVisible && m_mode == 1 && m_state != 2 && m_state != 3) {
        const QColor line = zrColorOf(QStringLiteral("ct-line-list"));
        const int w = width() - 2 * style.insetX;
        if (w > 0 && line.isValid())
            painter.fillRect(QRect(style.insetX, height() - 1, w, 1), line);
    }
    // Drawn last, on the same outline as the fill, so nothing covers it.
    if (!style.borderToken.isEmpty()) {
        const QColor border = watchListColour(style.borderToken, style.borderAlpha);
        if (border.isValid()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(border, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawRoundedRect(watchListShape(r), style.radius, style.radius);
        }
    }
}
