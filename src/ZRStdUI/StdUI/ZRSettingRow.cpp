/*
 * Lays out a label that takes the spare width and an optional slot widget at its right, and can
 * report clicks on the row outside that slot. The variant picks one of two sets of margins,
 * spacing and label style, and sizeHint() repeats those margins as sums, so the two must change
 * together. Mouse positions are rounded to whole pixels before the hit tests, and m_pressed
 * carries a valid press over to the release.
 */
#include "ZRStdUI/StdUI/ZRSettingRow.h"

#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int roundedPixel(double v)
{
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // 2.5 becomes 3 and -2.5 becomes -3.
    const double r = std::round(v); // half away from zero
    return int(std::clamp(r, double(INT_MIN), double(INT_MAX)));
}

} // namespace

ZRSettingRow::ZRSettingRow(EnVariant variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout(this);
    if (compact()) {
        m_layout->setContentsMargins(32, 4, 32, 4);
        m_layout->setSpacing(0);
    } else {
        m_layout->setContentsMargins(32, 7, 32, 7);
        m_layout->setSpacing(8);
    }
    m_label = new ZRLabel(this);
    m_label->setZrStyle(compact() ? ZRLabel::kH2 : ZRLabel::kBody);
    m_label->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_label->setTextOverflow(ZRLabel::kElideRight);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(m_label, 1);
}

ZRSettingRow::~ZRSettingRow() = default;

bool ZRSettingRow::compact() const
{
    // Relies on the order of the enumerators: a variant placed at or before kInputOnly gets the
    // compact layout.
    return m_variant <= kInputOnly;
}

ZRSettingRow::EnVariant ZRSettingRow::variant() const
{
    return m_variant;
}

QWidget *ZRSettingRow::slotWidget() const
{
    return m_slot;
}

bool ZRSettingRow::isRowClickable() const
{
    return m_rowClickable;
}

void ZRSettingRow::setLabelText(const QString &text)
{
    m_label->setText(text);
    updateGeometry();
}

void ZRSettingRow::setSlotWidget(QWidget *widget)
{
    if (widget == m_slot)
        return;
    if (m_slot) {
        m_layout->removeWidget(m_slot);
        // The old slot is detached but not deleted, so from here on whoever supplied it has to
        // look after it.
        m_slot->setParent(nullptr);
    }
    m_slot = widget;
    if (widget) {
        widget->setParent(this);
        m_layout->addWidget(widget, 0);
        // setParent() hides a widget, so without this call the new slot would stay invisible.
        widget->show();
    }
    updateGeometry();
}

void ZRSettingRow::setRowClickable(bool clickable)
{
    if (clickable == m_rowClickable)
        return;
    m_rowClickable = clickable;
    // Drops a press already under way, so its release cannot emit clicked after the mode has
    // changed.
    m_pressed = false;
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QSize ZRSettingRow::sizeHint() const
{
    // 64 is the two side margins of 32, and 72 adds the spacing of 8, which is counted even with
    // no slot. A compact row with a label of 100 and a slot of 50 asks for 214.
    const int width = (compact() ? 64 : 72) + slotWidth() + m_label->sizeHint().width();
    // 8 and 14 are the top and bottom margins, 4 + 4 or 7 + 7. The taller of label and slot
    // decides the rest: 20 and 22 in the roomier layout give 36.
    const int height = (compact() ? 8 : 14) + std::max(labelHeight(), slotHeight());
    return {width, height};
}

QPoint ZRSettingRow::pixelOf(const QMouseEvent *event)
{
    const QPointF p = event->position();
    // Rounding can move a point over an edge: in a row 100 wide, x = 99.6 becomes 100 and falls
    // outside rect().
    return {roundedPixel(p.x()), roundedPixel(p.y())};
}

void ZRSettingRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = false;
    const QPoint at = pixelOf(event);
    if (m_rowClickable && event->button() == Qt::LeftButton && rect().contains(at) && !hitsSlot(at)) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZRSettingRow::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = pixelOf(event);
    if (m_pressed && event->button() == Qt::LeftButton && rect().contains(at) && !hitsSlot(at)) {
        // Cleared before the signal, so code run by clicked finds no press pending.
        m_pressed = false;
        Q_EMIT clicked();
        event->accept();
        return;
    }
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

bool ZRSettingRow::hitsSlot(const QPoint &point) const
{
    // The slot is a child of the row, so its geometry is in the same coordinates as the event
    // position.
    return m_slot && m_slot->geometry().contains(point);
}

int ZRSettingRow::labelHeight() const
{
    return m_label ? m_label->lineHeight() : 0;
}

int ZRSettingRow::slotWidth() const
{
    if (!m_slot)
        return 0;
    // Equal limits above 0 mean a fixed width, which overrides the hints. Otherwise the larger
    // hint is used, so the slot is not asked to go below its minimum.
    if (m_slot->minimumWidth() == m_slot->maximumWidth() && m_slot->minimumWidth() > 0)
        return m_slot->minimumWidth();
    return std::max(m_slot->minimumSizeHint().width(), m_slot->sizeHint().width());
}

int ZRSettingRow::slotHeight() const
{
    if (!m_slot)
        return 0;
    if (m_slot->minimumHeight() == m_slot->maximumHeight() && m_slot->minimumHeight() > 0)
        return m_slot->minimumHeight();
    return std::max(m_slot->minimumSizeHint().height(), m_slot->sizeHint().height());
}
