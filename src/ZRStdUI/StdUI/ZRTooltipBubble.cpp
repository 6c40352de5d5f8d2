/*
 * Draws one line of text in a rounded body with a fixed height, while a child SVG widget, looked
 * up by its object name, draws the tail under it. The body width is measured on demand and cached;
 * a new text or a style or font change resets the cache, so size hint, rectangles and painting
 * share one value. Body and text colours are looked up at each paint from the variant and the
 * current theme.
 */
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kBubbleBodyHeight = 24;
constexpr int kPaddingH = 6;
constexpr int kFontPx = 11;
constexpr int kRadius = 4;
constexpr int kTailIcon = 6;
constexpr int kTailHeight = 5; // 4.21 rounded up
constexpr int kTailWidth = 6;  // 5.93 rounded up

const QString kTailName = QStringLiteral("zrTooltipTail");

bool lightSkin()
{
    return ZRThemeManager::instance().currentTheme() == kZRThemeWhite;
}

} // namespace

ZRTooltipBubble::ZRTooltipBubble(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tail = new ZRSvgWidget(this);
    tail->setObjectName(kTailName);
    tail->setSvgName(QStringLiteral("tooltip_tail_6.svg"));
    tail->setIconSize(kTailIcon);
    tail->setIconColorToken(QStringLiteral("ct-tooltip-bulletin-fill"));
    tail->move(0, kBubbleBodyHeight);
}

void ZRTooltipBubble::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The cached width must go before updateGeometry, or a layout asking for sizeHint would get
    // the old text's width.
    m_bodyWidth = -1;
    updateGeometry();
    update();
}

void ZRTooltipBubble::setVariant(Variant variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    // The tail holds its own colour token and has to be told; the body reads m_variant at the next
    // paint.
    if (auto *tail = findChild<ZRSvgWidget *>(kTailName, Qt::FindDirectChildrenOnly))
        tail->setIconColorToken(variant == kGuide ? QStringLiteral("ct-tooltip-guide-fill")
                                                  : QStringLiteral("ct-tooltip-bulletin-fill"));
    update();
}

QRect ZRTooltipBubble::bubbleRect() const
{
    return {0, 0, bodyWidth(), kBubbleBodyHeight};
}

QRect ZRTooltipBubble::tailRect() const
{
    return {0, kBubbleBodyHeight, kTailWidth, kTailHeight};
}

QSize ZRTooltipBubble::sizeHint() const
{
    return {bodyWidth(), kBubbleBodyHeight + kTailHeight};
}

QSize ZRTooltipBubble::minimumSizeHint() const
{
    return sizeHint();
}

QFont ZRTooltipBubble::textFont() const
{
    QFont f = font();
    f.setPixelSize(kFontPx);
    return f;
}

int ZRTooltipBubble::bodyWidth() const
{
    // Text that measures 40 pixels gives 40 + 2 * 6 = 52; an empty text gives 12, so -1 can't be
    // mistaken for a measured width.
    if (m_bodyWidth < 0)
        m_bodyWidth = QFontMetrics(textFont()).horizontalAdvance(m_text) + 2 * kPaddingH;
    return m_bodyWidth;
}

QColor ZRTooltipBubble::bodyColor() const
{
    if (m_variant == kGuide)
        return zrColorOf("ct-special-tooltip-tour");
    // The same two tokens swap roles with textColor between the skins, so both methods must change
    // together.
    return zrColorOf(lightSkin() ? "ct-bulletin-orange" : "ct-bulletin-orange-text");
}

QColor ZRTooltipBubble::textColor() const
{
    if (m_variant == kGuide)
        return zrColorOf("ct-text-anti");
    return zrColorOf(lightSkin() ? "ct-bulletin-orange-text" : "ct-bulletin-orange");
}

void ZRTooltipBubble::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect body = bubbleRect();
    QPainterPath path;
    // The square corner overlaps the rounded body; with the default odd-even rule the overlap
    // would be left unfilled.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(body, kRadius, kRadius);
    // Square corner where the tail joins.
    path.addRect(body.left(), body.bottom() + 1 - kRadius, kRadius, kRadius);
    p.setPen(Qt::NoPen);
    p.fillPath(path, bodyColor());

    const QFont f = textFont();
    p.setFont(f);
    p.setPen(textColor());
    const QFontMetrics fm(f);
    const QRect box(kPaddingH, 4, body.width() - 2 * kPaddingH, 16);
    // drawText takes the baseline: with a font height of 14 the line starts at 4 + 1, plus the
    // ascent.
    p.drawText(box.left(), box.top() + (16 - fm.height()) / 2 + fm.ascent(), m_text);
}

void ZRTooltipBubble::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        m_bodyWidth = -1;
        updateGeometry();
        update();
    }
}
