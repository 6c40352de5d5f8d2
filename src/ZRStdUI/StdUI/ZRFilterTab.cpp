/*
 * Draws one clickable chip and works out its size from its text. Each setter returns early on an
 * unchanged value and otherwise goes through changed(), which tells the parent that the size hint
 * may differ and repaints. Width, elision and painting share textFont() and padH(), so what is
 * measured is what is drawn. Mouse and enter/leave handlers keep only the hover and press flags;
 * selection changes solely through setSelected(), so the owner must answer clicked() itself.
 */
#include "ZRStdUI/StdUI/ZRFilterTab.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Equal to the padding on both sides (8 + 8), so a chip at this width has no room left for text.
constexpr int kMinWidth = 16;
constexpr int kFallbackPixelSize = 12;

} // namespace

ZRFilterTab::ZRFilterTab(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refreshFontMetrics();
    // The enumerators of the size are the heights in pixels, hence the plain cast.
    setFixedHeight(int(m_tabSize));
}

void ZRFilterTab::changed()
{
    // Where the parent has no layout, a visible one gets a LayoutRequest event from this;
    // ZRFilterTabs listens for it to place its chips again.
    updateGeometry();
    update();
}

void ZRFilterTab::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    changed();
}

QString ZRFilterTab::text() const { return m_text; }

void ZRFilterTab::setTabSize(ZRFilterTabSize size)
{
    if (m_tabSize == size)
        return;
    m_tabSize = size;
    setFixedHeight(int(size));
    changed();
}

ZRFilterTab::ZRFilterTabSize ZRFilterTab::tabSize() const { return m_tabSize; }
int ZRFilterTab::tabHeight() const { return int(m_tabSize); }

void ZRFilterTab::setTabStyle(ZRFilterTabStyle style)
{
    if (m_tabStyle == style)
        return;
    m_tabStyle = style;
    changed();
}

ZRFilterTab::ZRFilterTabStyle ZRFilterTab::tabStyle() const { return m_tabStyle; }

void ZRFilterTab::setTabWidth(int width)
{
    width = std::max(0, width);
    if (m_tabWidth == width)
        return;
    m_tabWidth = width;
    changed();
}

int ZRFilterTab::tabWidth() const { return m_tabWidth; }

void ZRFilterTab::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Selection can change the width too: a secondary chip of 28 pixels turns from weight 400 to
    // 600.
    changed();
}

bool ZRFilterTab::isSelected() const { return m_selected; }

QString ZRFilterTab::paintedText() const
{
    const QFontMetrics fm(textFont(textWeight()));
    // The extra pixel is slack against eliding a text that just fits: a text of 40 pixels gives a
    // chip of 56, which leaves 56 - 16 + 1 = 41.
    return fm.elidedText(m_text, Qt::ElideRight, width() - 2 * padH() + 1);
}

QSize ZRFilterTab::sizeHint() const { return {effectiveWidth(), int(m_tabSize)}; }

QSize ZRFilterTab::minimumSizeHint() const { return {m_tabWidth > 0 ? m_tabWidth : kMinWidth, int(m_tabSize)}; }

void ZRFilterTab::refreshFontMetrics()
{
    const ZRFontTokenLoader &loader = ZRFontTokenLoader::instance();
    if (const ZRFontTokenLoader::FontToken *token = loader.token(QStringLiteral("body"))) {
        m_fontPixelSize = token->fontSize;
        return;
    }
    m_fontPixelSize = kFallbackPixelSize;
    // An empty table means the theme is not loaded yet: nothing to report.
    if (loader.tokenCount() > 0)
        ZRLOG_WARN(StdUI, "[ZRFilterTab] 字体 token 不存在 name='{}'，已回退 {}px", "body", kFallbackPixelSize);
}

int ZRFilterTab::contentWidth() const
{
    // A primary chip is measured at its bold weight even when unselected, so selecting it does not
    // move its neighbours.
    const int weight = m_tabStyle == ZRFilterTabStyle::kPrimary ? 600 : textWeight();
    return QFontMetrics(textFont(weight)).horizontalAdvance(m_text) + 2 * padH();
}

int ZRFilterTab::effectiveWidth() const
{
    const int w = m_tabWidth > 0 ? m_tabWidth : contentWidth();
    // Limits set on the widget win over both the fixed and the measured width. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    return std::clamp(w, minimumWidth(), std::max(minimumWidth(), maximumWidth()));
}

int ZRFilterTab::cornerRadius() const { return m_tabStyle == ZRFilterTabStyle::kPrimary ? 8 : 2; }

int ZRFilterTab::padH() { return 8; }

QString ZRFilterTab::borderColor() const
{
    // The order is the priority: disabled hides selection, and selection hides hover.
    if (!isEnabled())
        return QStringLiteral("ct-line-separator");
    if (m_selected)
        return m_tabSize == ZRFilterTabSize::k28 ? QStringLiteral("ct-line-modules") : QStringLiteral("ct-line-selected");
    if (m_hovered)
        return QStringLiteral("ct-line-hover");
    return QStringLiteral("ct-line-separator");
}

QString ZRFilterTab::textColor() const
{
    if (!isEnabled())
        return QStringLiteral("ct-text-disable");
    // Hover strengthens the text of secondary chips only; a primary chip shows hover as a layer
    // over its fill.
    const bool strong = m_selected || (m_tabStyle == ZRFilterTabStyle::kSecondary && m_hovered);
    return strong ? QStringLiteral("ct-text-h1") : QStringLiteral("ct-text-h2");
}

QFont ZRFilterTab::textFont(int weight) const
{
    QFont f = font();
    f.setPixelSize(m_fontPixelSize);
    f.setWeight(QFont::Weight(weight));
    return f;
}

int ZRFilterTab::textWeight() const
{
    if (m_tabStyle == ZRFilterTabStyle::kPrimary)
        return m_selected ? 600 : 400;
    return m_tabSize == ZRFilterTabSize::k28 && m_selected && isEnabled() ? 600 : 400;
}

void ZRFilterTab::paintPrimaryBackground(QPainter &painter) const
{
    painter.setPen(Qt::NoPen);
    const QColor fill = zrColorOf(m_selected ? QStringLiteral("ct-block-selected") : QStringLiteral("ct-block-tertiary"));
    if (fill.isValid()) {
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Painted over the fill rather than instead of it, so a selected chip still reacts to the
    // pointer.
    if (m_hovered && isEnabled()) {
        const QColor hover = zrColorOf(QStringLiteral("ct-block-hover"));
        if (hover.isValid()) {
            painter.setBrush(hover);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
    }
}

void ZRFilterTab::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    // Accepting makes this chip the receiver of the matching release; other buttons go to the base
    // class and on to the parent.
    event->accept();
}

void ZRFilterTab::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool wasPressed = m_pressed;
    // Reset before the signal, so a slot that runs inside clicked() finds no press pending. A
    // release outside the chip also ends the press, without a click.
    m_pressed = false;
    if (wasPressed && isEnabled() && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    event->accept();
}

void ZRFilterTab::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ZRFilterTab::leaveEvent(QEvent *event)
{
    m_hovered = false;
    // A leave cancels a pending press, so a later release does not count as a click.
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void ZRFilterTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_tabStyle == ZRFilterTabStyle::kPrimary) {
        paintPrimaryBackground(painter);
    } else {
        painter.setBrush(Qt::NoBrush);
        const QColor border = zrColorOf(borderColor());
        if (border.isValid()) {
            painter.setPen(QPen(border, 1));
            // The one pixel outline runs along pixel centres, half a pixel inside the edge, so its
            // radius shrinks by the same half: 2 becomes 1.5.
            const qreal r = std::max(0.0, cornerRadius() - 0.5);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        }
    }
    const QString shown = paintedText();
    const QColor color = zrColorOf(textColor());
    // Without a valid colour the text is left out rather than drawn with the pen left from the
    // outline.
    if (shown.isEmpty() || !color.isValid())
        return;
    painter.setFont(textFont(textWeight()));
    painter.setPen(color);
    painter.drawText(rect().adjusted(padH(), 0, -padH(), 0), Qt::AlignCenter, shown);
}

void ZRFilterTab::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        // The font token is read again before changed(), because the size hint asked for
        // afterwards depends on the new pixel size.
        refreshFontMetrics();
        changed();
        break;
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
}
