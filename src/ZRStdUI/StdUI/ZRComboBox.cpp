/*
 * Replaces the list of QComboBox with a ZRMenuPopup and paints the closed box itself. showPopup()
 * copies the model rows into menu items and opens the menu; its signals carry the chosen row back
 * into the combo box and record the closing time that the reopen guard checks. The arrow direction
 * and the expanded property change together on opening and closing.
 */
#include "ZRStdUI/StdUI/ZRComboBox.h"

#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QMetaEnum>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

constexpr char kExpandedProperty[] = "zrExpanded";
// A click on the box closes the open list; it must not reopen it at once.
constexpr qint64 kReopenGuardMs = 200;

} // namespace

ZRComboBox::ZRComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_reopenGuardMs(kReopenGuardMs)
{
    // The numeric value of the height level is the height in pixels.
    setFixedHeight(m_heightLevel);
    loadArrows();
}

ZRComboBox::~ZRComboBox() = default;

void ZRComboBox::loadArrows()
{
    const QString path = ZRUiResUrlTranslator::instance().imageUrl(QStringLiteral("icon_arrow_down_f_8.svg"));
    // Both renderers load the same image; paintEvent() turns the second one round for the open
    // state. That is why checking one of them is enough below.
    for (ZRSvgIconRenderer *arrow : {&m_downArrow, &m_upArrow}) {
        arrow->add(path, FSvgIconSize::Size8);
        arrow->setColorStyle(FIconColorStyle::H2);
    }
    m_arrowReady = m_downArrow.isValid();
}

void ZRComboBox::setZrStyle(ZRComboBoxStyle style)
{
    m_style = style;
    update();
}

ZRComboBox::ZRComboBoxStyle ZRComboBox::zrStyle() const
{
    return m_style;
}

QString ZRComboBox::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRComboBoxStyle>().valueToKey(m_style));
}

void ZRComboBox::setHeightLevel(ZRHeightLevel level)
{
    m_heightLevel = level;
    setFixedHeight(level);
}

ZRComboBox::ZRHeightLevel ZRComboBox::heightLevel() const
{
    return m_heightLevel;
}

void ZRComboBox::setPopupWidth(int width)
{
    // Takes effect the next time the list opens. A value of 0 or less lets the list follow the box
    // width.
    m_popupWidth = width;
}

int ZRComboBox::popupWidth() const
{
    return m_popupWidth;
}

void ZRComboBox::setPopupAnchor(ZRPopupAnchor anchor)
{
    m_popupAnchor = anchor;
}

ZRComboBox::ZRPopupAnchor ZRComboBox::popupAnchor() const
{
    return m_popupAnchor;
}

QSize ZRComboBox::sizeHint() const
{
    return {120, height()};
}

void ZRComboBox::setArrowDown(bool down)
{
    if (down == m_arrowDown)
        return;
    m_arrowDown = down;
    update();
}

void ZRComboBox::setExpanded(bool expanded)
{
    // A property that was not set yet reads as false, so collapsing a box that was never opened
    // does nothing.
    if (property(kExpandedProperty).toBool() == expanded)
        return;
    setProperty(kExpandedProperty, expanded);
    // Style sheet rules that select on a property are not evaluated again when it changes;
    // unpolishing and polishing forces that.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void ZRComboBox::showPopup()
{
    // The timer is invalid until the list has closed once, so the first opening is not held back.
    // With the default guard a call 50 ms after closing is ignored and one after 250 ms opens the
    // list. An empty box does not open.
    if ((m_closeTime.isValid() && m_closeTime.elapsed() < m_reopenGuardMs) || count() == 0)
        return;
    QList<ZRMenuPopup::Item> items;
    items.reserve(count());
    const QAbstractItemModel *itemModel = model();
    for (int i = 0; i < count(); ++i) {
        ZRMenuPopup::Item item;
        item.text = itemText(i);
        item.leading = ZRMenuRow::kRadio;
        item.checked = i == currentIndex();
        item.enabled = itemModel && itemModel->flags(itemModel->index(i, 0)).testFlag(Qt::ItemIsEnabled);
        // The row number travels with the item and comes back through itemChosen.
        item.data = i;
        items.append(item);
    }
    setArrowDown(false);
    setExpanded(true);

    // The menu is created on the first opening and then reused; connecting in here keeps the
    // handlers from being attached twice.
    if (!m_menu) {
        m_menu = new ZRMenuPopup(this);
        connect(m_menu, &ZRMenuPopup::itemChosen, this, [this](const QVariant &data) {
            bool ok = false;
            const int index = data.toInt(&ok);
            // The items may have changed while the list was open.
            if (!ok || index < 0 || index >= count())
                return;
            setCurrentIndex(index);
            // activated() has to be emitted by hand, as the base class's own list is not used. It
            // also fires when the current row is picked again, where setCurrentIndex() reports no
            // change.
            Q_EMIT activated(index);
        });
        connect(m_menu, &ZRMenuPopup::closed, this, [this] {
            m_closeTime.start();
            setArrowDown(true);
            setExpanded(false);
        });
    }
    ZRMenuPopup::ZRMenuPopupStyle style = ZRMenuPopup::ZRMenuPopupStyle::selectCaliber();
    style.maxVisibleRows = 10;
    // A set popup width is exact and lifts the maximum; otherwise the list is at least as wide as
    // the box.
    if (m_popupWidth > 0) {
        style.fixedWidth = m_popupWidth;
        style.maxWidth = 0;
    } else {
        style.minWidth = width();
    }
    m_menu->setPopupStyle(style);
    ZRMenuPopup::ZRMenuAnchor anchor = ZRMenuPopup::kLeft;
    if (m_popupAnchor == kRight)
        anchor = ZRMenuPopup::kRight;
    else if (m_popupAnchor == kCenter)
        anchor = ZRMenuPopup::kCenter;
    m_menu->popupUnder(this, items, anchor, 4);
}

void ZRComboBox::hidePopup()
{
    // The closed handler may set the same state again; both setters ignore a repeated value.
    setArrowDown(true);
    setExpanded(false);
    if (m_menu && m_menu->isVisible())
        m_menu->close();
}

void ZRComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the frame only; arrow and text follow by hand.
    option.subControls = QStyle::SC_ComboBoxFrame;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);

    if (m_arrowReady) {
        // The arrow sits 6 pixels into a 28-pixel strip at the right: x = 98 in a box 120 wide.
        const QRectF arrow(width() - 28 + 6, (height() - 8) * 0.5, 8, 8);
        const FWidgetState state = isEnabled() ? FWidgetState::Normal : FWidgetState::Disabled;
        if (m_arrowDown) {
            m_downArrow.render(&painter, arrow, state);
        } else {
            painter.save();
            // Moving the arrow's centre to the origin and back makes it turn in place.
            painter.translate(arrow.center());
            painter.rotate(180);
            painter.translate(-arrow.center());
            m_upArrow.render(&painter, arrow, state);
            painter.restore();
        }
    }

    const QString text = currentText();
    if (text.isEmpty())
        return;
    const bool tall = m_heightLevel == kHeight36;
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(tall ? 14 : 12);
    painter.setFont(font);
    // The text starts at 8 and ends before the arrow: in a box 120 wide it gets 80 pixels, or 76
    // at the tall level. Longer text is elided to that width.
    const QRect textRect(8, 0, std::max(0, width() - (tall ? 44 : 40)), height());
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
}

void ZRComboBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        // The icons are refreshed before the repaint is requested, so that it draws them in their
        // renewed state.
        m_downArrow.refreshRenderer();
        m_upArrow.refreshRenderer();
        update();
    }
    QComboBox::changeEvent(event);
}
