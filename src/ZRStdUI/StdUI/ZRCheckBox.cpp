/*
 * Maps the widget's interaction and check state to one index, which selects both a row of the look
 * table and an icon renderer. Painting computes the index, loads that icon if needed and draws it,
 * followed by the text. A style change refreshes the loaded icons and clears the ready flag of
 * those that failed, so that the next paint tries them again.
 */
#include "ZRStdUI/StdUI/ZRCheckBox.h"

#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPainter>

namespace {

struct StateRow
{
    const char *icon;
    const char *colorToken;
    const char *backdropToken; // null: the renderer's default
    double opacity;
};

// The row order must match stateIndex(): rest, hover or down, disabled, and within each group off,
// on, partial.
constexpr StateRow kRows[ZRCheckBox::kStateCount] = {
    {"btn_checkbox_unselected_16.svg", "ct-icon-h3", nullptr, 1.0},
    {"btn_checkbox_selected_16.svg", "ct-icon-h1", "ct-icon-anti", 1.0},
    {"btn_checkbox_partial_16.svg", "ct-icon-h1", "ct-icon-anti", 1.0},
    {"btn_checkbox_unselected_filled_16.svg", "ct-icon-h2", "ct-block-hover", 1.0},
    {"btn_checkbox_selected_16.svg", "ct-icon-h2", "ct-block-primary", 1.0},
    {"btn_checkbox_partial_16.svg", "ct-icon-h2", "ct-block-primary", 1.0},
    {"btn_checkbox_unselected_filled_16.svg", "ct-icon-h3", "ct-block-tertiary", 0.4},
    {"btn_checkbox_selected_16.svg", "ct-icon-h3", "ct-icon-anti", 0.4},
    {"btn_checkbox_partial_16.svg", "ct-icon-h3", "ct-icon-anti", 0.4},
};

} // namespace

ZRCheckBox::ZRCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

ZRCheckBox::ZRCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

ZRCheckBox::~ZRCheckBox() = default;

void ZRCheckBox::setZrStyle(ZRCheckBoxStyle style)
{
    m_style = style;
    update();
}

ZRCheckBox::ZRCheckBoxStyle ZRCheckBox::zrStyle() const
{
    return m_style;
}

QString ZRCheckBox::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRCheckBoxStyle>().valueToKey(m_style));
}

QSize ZRCheckBox::sizeHint() const
{
    // Polishing first lets a style sheet set the font before it is measured.
    ensurePolished();
    const QFontMetrics metrics(font());
    // The 20 pixels are the 16-pixel box and a gap of 4, the same offset at which paintEvent()
    // starts the text.
    return QSize(metrics.horizontalAdvance(text()) + 20, std::max(16, metrics.height()));
}

int ZRCheckBox::loadedStateCount() const
{
    return int(std::count(m_ready.begin(), m_ready.end(), true));
}

int ZRCheckBox::stateIndex() const
{
    // Disabled is tested first, so a disabled box under the mouse shows no hover look. A hovered,
    // partly checked box gives 1 * 3 + 2 = 5.
    const int group = !isEnabled() ? 2 : ((isDown() || underMouse()) ? 1 : 0);
    const int check = checkState() == Qt::PartiallyChecked ? 2 : (isChecked() ? 1 : 0);
    return group * 3 + check;
}

void ZRCheckBox::ensureState(int index)
{
    if (index < 0 || index >= kStateCount || m_ready[size_t(index)])
        return;
    // Marked before loading, so an image that fails to load is not tried again on every paint.
    m_ready[size_t(index)] = true;
    const StateRow &row = kRows[index];
    ZRSvgIconRenderer &icon = m_icons[size_t(index)];
    icon.setColorToken(QLatin1String(row.colorToken));
    if (row.backdropToken)
        icon.setBackdropColorToken(QLatin1String(row.backdropToken));
    icon.add(ZRUiResUrlTranslator::instance().imageUrl(QLatin1String(row.icon)), FSvgIconSize::Size16);
}

void ZRCheckBox::enterEvent(QEnterEvent *event)
{
    QCheckBox::enterEvent(event);
    // The hover state is not stored; stateIndex() asks underMouse() while painting, so a repaint
    // is enough.
    update();
}

void ZRCheckBox::leaveEvent(QEvent *event)
{
    QCheckBox::leaveEvent(event);
    update();
}

void ZRCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int index = stateIndex();
    ensureState(index);
    // The integer division keeps the box on whole pixels: a height of 21 puts it at y = 2.
    const QRectF box(0, (height() - 16) / 2, 16, 16);
    // Saving and restoring keeps the icon's opacity (0.4 when disabled) away from the text.
    painter.save();
    painter.setOpacity(kRows[index].opacity);
    m_icons[size_t(index)].render(&painter, box, FWidgetState::Normal);
    painter.restore();
    if (text().isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(isEnabled() ? m_textColor.value() : m_disabledTextColor.value());
    painter.drawText(QRect(20, 0, std::max(0, width() - 20), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void ZRCheckBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        for (int i = 0; i < kStateCount; ++i) {
            // States not drawn so far have nothing to refresh; they load when first painted.
            if (!m_ready[size_t(i)])
                continue;
            if (!m_icons[size_t(i)].isValid())
                m_ready[size_t(i)] = false;
            else
                m_icons[size_t(i)].refreshRenderer();
        }
        update();
    }
    QCheckBox::changeEvent(event);
}
