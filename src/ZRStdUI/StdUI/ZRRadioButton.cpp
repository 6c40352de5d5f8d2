/*
 * Draws a radio button from two sets of state images, one for checked and one for unchecked, with
 * the text to the right. Both constructors load the sets once; painting then picks the set from
 * isChecked() and the image from the widget state. A style change refreshes both renderers before
 * the repaint, so a new skin shows without reloading the file names.
 */
#include "ZRStdUI/StdUI/ZRRadioButton.h"

#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPainter>

ZRRadioButton::ZRRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    loadSvgs();
}

ZRRadioButton::ZRRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    loadSvgs();
}

ZRRadioButton::~ZRRadioButton() = default;

void ZRRadioButton::loadSvgs()
{
    const ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    // Held down shows the disable image: there is no pressed file.
    const auto load = [&urls](ZRSvgIconRenderer &renderer, const QString &kind) {
        // For the selected kind the names become btn_radio_selected_16_normal.svg, _hover.svg and
        // _disable.svg.
        const QString base = QStringLiteral("btn_radio_%1_16_").arg(kind);
        renderer.add(urls.imageUrl(base + QStringLiteral("normal.svg")), urls.imageUrl(base + QStringLiteral("hover.svg")),
                     urls.imageUrl(base + QStringLiteral("disable.svg")),
                     urls.imageUrl(base + QStringLiteral("disable.svg")), FSvgIconSize::Size16);
    };
    load(m_selected, QStringLiteral("selected"));
    load(m_unselected, QStringLiteral("unselected"));
}

void ZRRadioButton::setZrStyle(ZRRadioButtonStyle style)
{
    m_style = style;
    update();
}

ZRRadioButton::ZRRadioButtonStyle ZRRadioButton::zrStyle() const
{
    return m_style;
}

QString ZRRadioButton::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRRadioButtonStyle>().valueToKey(m_style));
}

// The 20 is the 16-pixel image plus a 4-pixel gap and must match the text offset in paintEvent.
// Text 50 pixels wide gives a width of 70.
QSize ZRRadioButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 20, std::max(16, metrics.height()));
}

void ZRRadioButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        m_selected.refreshRenderer();
        m_unselected.refreshRenderer();
        update();
    }
    QAbstractButton::changeEvent(event);
}

void ZRRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF image(0, (height() - 16) / 2, 16, 16);
    // The order matters: disabled wins over held down, which wins over hover, so a disabled button
    // under the mouse does not light up.
    const FWidgetState state = !isEnabled()                          ? FWidgetState::Disabled
                               : isDown()                            ? FWidgetState::Active
                               : testAttribute(Qt::WA_UnderMouse)    ? FWidgetState::Hover
                                                                     : FWidgetState::Normal;
    (isChecked() ? m_selected : m_unselected).render(&painter, image, state);
    if (text().isEmpty())
        return;
    painter.setPen(isEnabled() ? m_textColor.value() : m_disabledTextColor.value());
    painter.drawText(QRect(20, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
