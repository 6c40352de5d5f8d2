/*
 * Builds a fixed-height row of a check box and an eliding label, and turns a left click on the row
 * into a toggle of the box. The check box holds the only checked state: the row reads it from
 * there and forwards its toggled signal. A click counts when press and release both fall inside
 * the row, with m_pressed linking the two events.
 */
#include "ZRStdUI/StdUI/ZRSettingListRow.h"

#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

constexpr int kRowHeight = 36;
constexpr int kBoxSize = 16;
// Both side margins, the check box holder and the spacing.
constexpr int kHorizontalExtra = 32 + 32 + kBoxSize + 8;

} // namespace

ZRSettingListRow::ZRSettingListRow(EnVariant variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kRowHeight);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(32, 8, 32, 8);
    m_layout->setSpacing(8);

    auto *holder = new QWidget(this);
    holder->setFixedSize(kBoxSize, kBoxSize);
    m_checkBox = new ZRCheckBox(holder);
    m_checkBox->setGeometry(0, 0, kBoxSize, kBoxSize);
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(holder, 0);

    m_label = new ZRLabel(this);
    m_label->setZrStyle(ZRLabel::kH2);
    m_label->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_label->setTextOverflow(ZRLabel::kElideRight);
    // Lets clicks on the text reach the row's own mouse handlers instead of stopping at the label.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(m_label, 1);

    connect(m_checkBox, &ZRCheckBox::toggled, this, &ZRSettingListRow::toggled);
}

ZRSettingListRow::~ZRSettingListRow() = default;

ZRSettingListRow::EnVariant ZRSettingListRow::variant() const
{
    return m_variant;
}

bool ZRSettingListRow::isChecked() const
{
    return m_checkBox->isChecked();
}

void ZRSettingListRow::setChecked(bool checked)
{
    if (checked == m_checkBox->isChecked())
        return;
    // Blocking the box also silences the row's toggled, which is forwarded from it. The earlier
    // blocking state is put back, so a block set by someone else survives.
    const bool wasBlocked = m_checkBox->blockSignals(true);
    m_checkBox->setChecked(checked);
    m_checkBox->blockSignals(wasBlocked);
}

QString ZRSettingListRow::labelText() const
{
    return m_label->text();
}

void ZRSettingListRow::setLabelText(const QString &text)
{
    m_label->setText(text);
    updateGeometry();
}

QSize ZRSettingListRow::sizeHint() const
{
    // A label hint of 100 gives 188: 100 plus two margins of 32, the box of 16 and the spacing of
    // 8.
    return {m_label->sizeHint().width() + kHorizontalExtra, kRowHeight};
}

void ZRSettingListRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_pressed = true;
        event->accept();
        return;
    }
    m_pressed = false;
    QWidget::mousePressEvent(event);
}

void ZRSettingListRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row cancels the click. toggle() runs with signals on, so listeners
    // hear of this change, unlike one made by setChecked().
    if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_pressed = false;
        m_checkBox->toggle();
        event->accept();
        return;
    }
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}
