/*
 * Shows a tick in a square slot while checked and paints nothing otherwise. It handles no input:
 * its owner sets the state, and the setters store a value and ask for a repaint. The icon name
 * goes through loadIcon() into the renderer, which paintEvent() draws from.
 */
#include "ZRStdUI/StdUI/ZRRadioBox.h"

#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPainter>

namespace {
const QString kDefaultTick = QStringLiteral("icon_tick_line_16.svg");
}

ZRRadioBox::ZRRadioBox(QWidget *parent)
    : QWidget(parent)
    , m_checkIconName(kDefaultTick)
{
    // Clicks go to the widget beneath, which is then the one to decide about the checked state.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    loadIcon();
    setFixedSize(m_slotSize, m_slotSize);
}

ZRRadioBox::~ZRRadioBox() = default;

void ZRRadioBox::loadIcon()
{
    m_renderer.setColorToken(QStringLiteral("ct-icon-h1"));
    m_renderer.add(ZRUiResUrlTranslator::instance().imageUrl(m_checkIconName), FSvgIconSize::Size16);
}

void ZRRadioBox::setChecked(bool on)
{
    if (m_checked == on)
        return;
    m_checked = on;
    update();
}

bool ZRRadioBox::isChecked() const
{
    return m_checked;
}

void ZRRadioBox::setSlotSize(int size)
{
    // Keeps the slot at least 1 pixel in size: 1, 0 and -5 all become 1.
    size = size < 2 ? 1 : size;
    if (size == m_slotSize)
        return;
    m_slotSize = size;
    setFixedSize(size, size);
    updateGeometry();
    update();
}

int ZRRadioBox::slotSize() const
{
    return m_slotSize;
}

void ZRRadioBox::setIconOpacity(double opacity)
{
    // Values outside are pulled to the nearer end, so 1.7 is stored as 1.0.
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Shifted by 1: qFuzzyCompare cannot compare with 0.
    if (qFuzzyCompare(1.0 + opacity, 1.0 + m_iconOpacity))
        return;
    m_iconOpacity = opacity;
    update();
}

double ZRRadioBox::iconOpacity() const
{
    return m_iconOpacity;
}

void ZRRadioBox::setCheckIconName(const QString &name)
{
    // An empty name stands for the default tick. It is resolved before the comparison, so clearing
    // the name while the default is in use loads nothing.
    const QString next = name.isEmpty() ? kDefaultTick : name;
    if (next == m_checkIconName)
        return;
    m_checkIconName = next;
    loadIcon();
    update();
}

QString ZRRadioBox::checkIconName() const
{
    return m_checkIconName;
}

void ZRRadioBox::setZrStyle(ZRRadioBoxStyle style)
{
    m_style = style;
    update();
}

ZRRadioBox::ZRRadioBoxStyle ZRRadioBox::zrStyle() const
{
    return m_style;
}

QString ZRRadioBox::zrStyleName() const
{
    // valueToKey() gives a null pointer for a value without a key, which becomes an empty string
    // here.
    return QString::fromLatin1(QMetaEnum::fromType<ZRRadioBoxStyle>().valueToKey(m_style));
}

QSize ZRRadioBox::sizeHint() const
{
    return QSize(m_slotSize, m_slotSize);
}

void ZRRadioBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        // Refreshed before the repaint is requested, so the next paint uses the renewed renderer.
        m_renderer.refreshRenderer();
        update();
    }
    QWidget::changeEvent(event);
}

void ZRRadioBox::paintEvent(QPaintEvent *)
{
    if (!m_checked || !m_renderer.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to the tick alone; child widgets and the parent keep their own opacity.
    painter.setOpacity(m_iconOpacity);
    m_renderer.render(&painter, QRectF(rect()), FWidgetState::Normal);
}
