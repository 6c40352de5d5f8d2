/*
 * Draws and sizes a single menu row from a style struct plus a few content values. Content setters
 * store their value, announce a new size hint and call layoutChildren; style and enabled changes
 * go through applyStyle, which pushes fonts, colours and sizes to the children before the same
 * layout pass. The width asked for in sizeHint and the positions given out in layoutChildren share
 * contentLeft and the two advance helpers, so they must be changed together. Mouse events feed one
 * hover flag for painting and end in the activated signal.
 */
#include "ZRMenuRow.h"

#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRRadioBox.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// m_style is declared before m_hoverColor, so its default key already exists when the colour is
// built from it.
ZRMenuRow::ZRMenuRow(QWidget *parent)
    : QWidget(parent)
    , m_text(new ZRLabel(this))
    , m_hint(new ZRLabel(this))
    , m_icon(new ZRSvgWidget(this))
    , m_check(new ZRCheckBox(this))
    , m_tick(new ZRRadioBox(this))
    , m_arrow(new ZRIconButton(this))
    , m_hoverColor(m_style.hoverBackgroundKey)
{
    m_icon->setFocusPolicy(Qt::NoFocus);
    m_check->setFocusPolicy(Qt::NoFocus);
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setCursor(Qt::ArrowCursor);
    m_arrow->setIconMargins(0);
    // Presses on these children fall through to the row, so its own press and release handlers see
    // them and a click on the text counts as a click on the row.
    for (QWidget *child : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_hint),
                           static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_check),
                           static_cast<QWidget *>(m_arrow)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->hide();
    m_check->hide();
    m_tick->hide();
    m_arrow->hide();
    m_hint->hide();
    applyStyle();
}

ZRMenuRow::~ZRMenuRow() = default;

void ZRMenuRow::setRowStyle(const ZRMenuRowStyle &style)
{
    m_style = style;
    // The hover colour keeps its own token, so a new style reaches it only through this call.
    m_hoverColor.setToken(m_style.hoverBackgroundKey);
    applyStyle();
}

const ZRMenuRow::ZRMenuRowStyle &ZRMenuRow::rowStyle() const
{
    return m_style;
}

void ZRMenuRow::setLeading(ZRMenuRowLeading leading)
{
    if (leading == m_leading)
        return;
    m_leading = leading;
    updateGeometry();
    layoutChildren();
    update();
}

ZRMenuRow::ZRMenuRowLeading ZRMenuRow::leading() const
{
    return m_leading;
}

void ZRMenuRow::setLeadingIconName(const QString &name)
{
    m_leadingIconName = name;
    m_icon->setSvgName(name);
    updateGeometry();
    layoutChildren();
}

QString ZRMenuRow::leadingIconName() const
{
    return m_leadingIconName;
}

void ZRMenuRow::setLeadingChecked(bool checked)
{
    // Both widgets carry the same state, so switching the leading between check and radio keeps
    // the checked value.
    if (m_check->isChecked() != checked || m_tick->isChecked() != checked) {
        m_check->setChecked(checked);
        m_tick->setChecked(checked);
    }
}

bool ZRMenuRow::leadingChecked() const
{
    return m_leading == kRadio ? m_tick->isChecked() : m_check->isChecked();
}

void ZRMenuRow::setText(const QString &text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text);
    // updateGeometry only tells the parent layout that the hint changed. If the row keeps its size
    // no resize event follows, so the children are laid out directly as well.
    updateGeometry();
    layoutChildren();
}

QString ZRMenuRow::text() const
{
    return m_text->text();
}

void ZRMenuRow::setHint(const QString &hint)
{
    if (hint == m_hint->text())
        return;
    m_hint->setText(hint);
    updateGeometry();
    layoutChildren();
}

QString ZRMenuRow::hint() const
{
    return m_hint->text();
}

void ZRMenuRow::setArrowIconName(const QString &name)
{
    if (name == m_arrow->svgIconName())
        return;
    m_arrow->setSvgIconName(name);
    updateGeometry();
    layoutChildren();
    update();
}

bool ZRMenuRow::arrowVisible() const
{
    // Decided by the name and not by isVisible, which is false while the row or its parent is
    // hidden and would give a wrong width before the menu is shown.
    return !m_arrow->svgIconName().isEmpty();
}

void ZRMenuRow::setRowEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The flag is cleared directly because applyStyle below ends in a repaint anyway.
    if (!enabled)
        m_hovered = false;
    applyStyle();
}

bool ZRMenuRow::rowEnabled() const
{
    return m_enabled;
}

void ZRMenuRow::setHovered(bool hovered)
{
    const bool next = hovered && m_enabled;
    if (next == m_hovered)
        return;
    m_hovered = next;
    update();
}

bool ZRMenuRow::isHovered() const
{
    return m_hovered;
}

bool ZRMenuRow::slotShown() const
{
    // A reserved slot stays empty but keeps the text of rows without a leading aligned with rows
    // that have one.
    return m_leading != kNone || m_style.reserveSlot;
}

bool ZRMenuRow::secondIconShown() const
{
    // With kIcon the icon already sits in the first slot, so a second place is used only beside
    // another leading.
    return m_style.iconAfterCheck && m_leading != kIcon && !m_leadingIconName.isEmpty();
}

bool ZRMenuRow::twoLine() const
{
    return m_style.hintBelow;
}

int ZRMenuRow::textAdvance() const
{
    return QFontMetrics(m_text->font()).horizontalAdvance(m_text->text());
}

int ZRMenuRow::hintAdvance() const
{
    return QFontMetrics(m_hint->font()).horizontalAdvance(m_hint->text());
}

int ZRMenuRow::contentLeft() const
{
    // With the default style the text starts at 8; a shown slot moves it to 8 + 8 + 16 = 32, and a
    // second icon to 32 + 8 + 16 = 56.
    int left = m_style.insetH;
    if (slotShown())
        left += m_style.spacing + m_style.slotSize;
    if (secondIconShown())
        left += m_style.iconGap + m_style.slotSize;
    return left;
}

int ZRMenuRow::naturalWidth() const
{
    // A hint below shares the text's column, so the wider of the two counts; a hint beside the
    // text adds its own width and a gap. Example with default sizes and a slot: text 100, hint 40
    // and an arrow give 100 + 8 + 32 + 16 + 48 = 204.
    int width = textAdvance();
    if (twoLine())
        width = std::max(width, hintAdvance());
    width += m_style.insetH + contentLeft();
    if (arrowVisible())
        width += m_style.spacing + m_style.arrowSize.width();
    if (!m_hint->text().isEmpty() && !twoLine())
        width += m_style.spacing + hintAdvance();
    return width;
}

QSize ZRMenuRow::sizeHint() const
{
    return {naturalWidth(), m_style.height};
}

void ZRMenuRow::applyStyle()
{
    const QString &disabledKey = m_style.disabledColorKey;
    const double opacity = m_enabled ? 1.0 : m_style.disabledOpacity;
    // Fonts go in first, because layoutChildren at the end measures the text with whatever font
    // the labels hold then.
    m_text->setZrStyle(m_style.textStyle);
    m_text->setTextColorKey(m_enabled ? m_style.textColorKey : disabledKey);
    m_hint->setZrStyle(m_style.hintStyle);
    m_hint->setTextColorKey(m_enabled ? m_style.hintColorKey : disabledKey);

    m_icon->setIconSize(m_style.slotSize);
    m_icon->setIconColorToken(m_style.iconColorKey);
    m_icon->setPreserveColors(m_style.preserveIconColors);
    m_icon->setIconOpacity(opacity);

    m_check->setFixedSize(m_style.slotSize, m_style.slotSize);
    m_tick->setSlotSize(m_style.slotSize);
    m_tick->setCheckIconName(m_style.checkIconName);
    m_tick->setIconOpacity(opacity);

    m_arrow->setIconColorStyle(m_style.arrowColorStyle);
    m_arrow->setRotate(m_style.arrowRotation);
    m_arrow->setIconOpacity(opacity);
    m_arrow->setFixedSize(m_style.arrowSize);

    // Fixing an unchanged height causes no resize event, so the layout pass below is called
    // explicitly.
    setFixedHeight(m_style.height);
    updateGeometry();
    layoutChildren();
    update();
}

void ZRMenuRow::layoutChildren()
{
    // Before the row has a real height the style's height stands in, which keeps the centring sums
    // meaningful.
    const int h = height() < 1 ? m_style.height : height();
    const int slot = m_style.slotSize;
    const bool hasHint = !m_hint->text().isEmpty();
    const bool twoLineHint = twoLine() && hasHint;
    // With a hint underneath, the slot stays near the top at insetH; otherwise it is centred, for
    // example at (32 - 16) / 2 = 8.
    const QRect slotRect(m_style.insetH, twoLineHint ? m_style.insetH : (h - slot) / 2, slot, slot);

    const bool shown = slotShown();
    const bool second = secondIconShown();
    const bool iconVisible = (shown && m_leading == kIcon) || second;
    m_check->setVisible(shown && m_leading == kCheck);
    m_tick->setVisible(shown && m_leading == kRadio);
    m_check->setGeometry(slotRect);
    m_tick->setGeometry(slotRect);
    if (iconVisible) {
        m_icon->setGeometry(second ? slotRect.translated(m_style.spacing + slot, 0) : slotRect);
        if (m_icon->svgName().isEmpty())
            m_icon->setSvgName(m_leadingIconName);
    }
    m_icon->setVisible(iconVisible);

    const bool arrow = arrowVisible();
    const int hintAdv = hintAdvance();
    // Arrow and side hint take their space first and the text gets what is left. A row 200 wide
    // with an arrow, a hint of 40 and a slot leaves 200 - 8 - 16 - 48 - 32 = 96 for the text, so a
    // text of 100 overflows.
    int right = width() - m_style.insetH;
    if (arrow)
        right -= m_style.spacing + m_arrow->width();
    if (hasHint && !twoLine())
        right -= m_style.spacing + hintAdv;

    const int left = contentLeft();
    const int textWidth = std::max(0, right - left);
    const int textAdv = textAdvance();
    // Wrapping is kept whatever the width; other overflow modes are switched on only when the text
    // really doesn't fit.
    if (m_style.textOverflow == ZRLabel::kWrap)
        m_text->setTextOverflow(ZRLabel::kWrap);
    else
        m_text->setTextOverflow(textWidth < textAdv ? m_style.textOverflow : ZRLabel::kDefault);

    const int textHeight = std::min(h, m_text->sizeHint().height());
    const int hintHeight = hasHint ? std::min(h, m_hint->sizeHint().height()) : 0;
    // The spare height is split above and below the block. With a row of 48, text 18, hint 14 and
    // gap 2, free is 14: the text starts at 7, the hint at 18 + 2 + 7 = 27, and 7 remain below.
    int free = h - textHeight;
    if (twoLineHint)
        free -= hintHeight + m_style.lineGap;
    m_text->setGeometry(left, free / 2, textWidth, textHeight);

    if (hasHint) {
        int hintWidth = 0;
        if (twoLine()) {
            hintWidth = textWidth;
            m_hint->setGeometry(left, textHeight + m_style.lineGap + free / 2, hintWidth, hintHeight);
        } else {
            // One pixel more than measured, so a hint beside the text is never elided; the text
            // gives way instead. The hint follows the end of the text and is not right-aligned.
            hintWidth = hintAdv + 1;
            m_hint->setGeometry(left + std::min(textWidth, textAdv) + m_style.spacing, (h - hintHeight) / 2,
                                hintWidth, hintHeight);
        }
        m_hint->setTextOverflow(hintWidth < hintAdv ? m_style.textOverflow : ZRLabel::kDefault);
    }
    m_hint->setVisible(hasHint);

    if (arrow)
        m_arrow->move(width() - m_style.insetH - m_arrow->width(), (h - m_arrow->height()) / 2);
    m_arrow->setVisible(arrow);
}

void ZRMenuRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // An accepted press makes the row receive the matching release, even if the pointer has
        // left it by then. QWidget's handler would pass the press on to the parent.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZRMenuRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        // A disabled row still swallows the release but emits nothing, and letting go outside the
        // row cancels the click.
        if (m_enabled && rect().contains(event->position().toPoint()))
            Q_EMIT activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZRMenuRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(m_enabled);
}

void ZRMenuRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ZRMenuRow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding can happen with the pointer still over the row; clearing the flag keeps a reopened
    // menu from starting with an old highlight.
    setHovered(false);
}

void ZRMenuRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void ZRMenuRow::paintEvent(QPaintEvent *)
{
    if (!m_hovered)
        return;
    const QColor color = m_hoverColor.value();
    if (!color.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(rect()), m_style.hoverRadius, m_style.hoverRadius);
}

void ZRMenuRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        m_hoverColor.setToken(m_style.hoverBackgroundKey);
        // A style change can alter the label fonts, and with them the advances behind every
        // position.
        layoutChildren();
        update();
    }
}
