/*
 * Builds a clickable navigation entry from an icon and a label, which sit over a plate the item
 * paints itself. The setters store state and pass it on through small helpers for colours, icon,
 * font and positions; updateContent does the positioning and also runs on resize. A left press
 * only runs the callback: selection changes solely through setSelected, so the owner decides which
 * entry is current.
 */
#include "ZRStdUI/StdUI/ZRNavItem.h"

#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNavIconSize = 20;
constexpr qreal kPlateRadius = 4;
// Upper limit of the plate's width in compact form; a narrower item shrinks the plate to its own
// width.
constexpr int kCompactPlate = 42;

// Filled by position, so the strings must follow the member order of ZRNavItemColors: the fourth,
// for instance, is activeIconToken.
const ZRNavItem::ZRNavItemColors kDefaults{
    QStringLiteral("ct-text-h1"),   QStringLiteral("ct-text-h1"),
    QStringLiteral("ct-icon-h2"),   QStringLiteral("ct-icon-h1"),
    QStringLiteral("ct-block-hover"), QStringLiteral("ct-special-btn-neutral-hover"),
    QStringLiteral("ct-line-card-edge"), QStringLiteral("ct-block-qmainwindow"),
};

void orDefault(QString &token, const QString &fallback)
{
    if (token.isEmpty())
        token = fallback;
}

} // namespace

ZRNavItem::ZRNavItem(QWidget *parent)
    : QWidget(parent)
    , m_colors(kDefaults)
{
    m_icon = new ZRSvgWidget(this);
    m_icon->setIconColorToken(m_colors.iconToken);
    m_icon->setIconBackdropColorToken(m_colors.iconBackdropToken);
    m_icon->setIconSize(kNavIconSize);
    m_icon->setIconOpacity(1.0);
    m_label = new ZRLabel(this);
    m_label->setZrStyle(ZRLabel::kBody);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setTextColorKey(m_colors.textToken);
    // Hover is tracked by enterEvent and leaveEvent, which request their own repaints.
    setAttribute(Qt::WA_Hover, false);
    applyColors();
    // Equals preferredHeight for the initial state, neither compact nor selected.
    setFixedHeight(36);
}

void ZRNavItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_label->setText(text);
    updateContent();
}

QString ZRNavItem::text() const
{
    return m_text;
}

void ZRNavItem::setIconName(const QString &name)
{
    if (name == m_iconName)
        return;
    m_iconName = name;
    applyIconAsset();
    updateContent();
}

QString ZRNavItem::iconName() const
{
    return m_iconName;
}

void ZRNavItem::setActiveIconName(const QString &name)
{
    if (name == m_activeIconName)
        return;
    m_activeIconName = name;
    applyIconAsset();
    updateContent();
}

QString ZRNavItem::activeIconName() const
{
    return m_activeIconName;
}

void ZRNavItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The label style comes before updateContent, which measures the label's font to place it.
    applyLabelStyle();
    applyStateTokens();
    applyIconAsset();
    setFixedHeight(preferredHeight());
    // Called explicitly because the height does not always change: a compact item stays at 49 when
    // selected, so no resize event would bring the layout up to date.
    updateContent();
    update();
}

bool ZRNavItem::isSelected() const
{
    return m_selected;
}

void ZRNavItem::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    applyLabelStyle();
    setFixedHeight(preferredHeight());
    updateContent();
    update();
}

bool ZRNavItem::isCompact() const
{
    return m_compact;
}

int ZRNavItem::preferredHeight() const
{
    if (m_compact)
        return 49;
    return m_selected ? 37 : 36;
}

void ZRNavItem::setIconOpacity(double opacity)
{
    m_icon->setIconOpacity(opacity);
}

double ZRNavItem::iconOpacity() const
{
    return m_icon->iconOpacity();
}

void ZRNavItem::setColors(const ZRNavItemColors &colors)
{
    m_colors = colors;
    // Runs first so that empty members are replaced by defaults before the tokens reach the label
    // and the icon. The backdrop is passed on separately below, as applyStateTokens handles only
    // the colours that depend on selection.
    applyColors();
    applyStateTokens();
    m_icon->setIconBackdropColorToken(m_colors.iconBackdropToken);
    update();
}

ZRNavItem::ZRNavItemColors ZRNavItem::colors() const
{
    return m_colors;
}

void ZRNavItem::setClickedCallback(std::function<void()> callback)
{
    m_clicked = std::move(callback);
}

// Fills the gaps in m_colors itself, so colors() returns default names where setColors was given
// empty ones. Only the plate's colours are updated here; label and icon need applyStateTokens
// afterwards.
void ZRNavItem::applyColors()
{
    orDefault(m_colors.textToken, kDefaults.textToken);
    orDefault(m_colors.activeTextToken, kDefaults.activeTextToken);
    orDefault(m_colors.iconToken, kDefaults.iconToken);
    orDefault(m_colors.activeIconToken, kDefaults.activeIconToken);
    orDefault(m_colors.hoverBgToken, kDefaults.hoverBgToken);
    orDefault(m_colors.selectedBgToken, kDefaults.selectedBgToken);
    orDefault(m_colors.selectedEdgeToken, kDefaults.selectedEdgeToken);
    orDefault(m_colors.iconBackdropToken, kDefaults.iconBackdropToken);
    m_hoverBg.setToken(m_colors.hoverBgToken);
    m_selectedBg.setToken(m_colors.selectedBgToken);
    m_selectedEdge.setToken(m_colors.selectedEdgeToken);
}

void ZRNavItem::applyStateTokens()
{
    m_label->setTextColorKey(m_selected ? m_colors.activeTextToken : m_colors.textToken);
    m_icon->setIconColorToken(m_selected ? m_colors.activeIconToken : m_colors.iconToken);
}

// The active icon counts only while selected and only if it has a name; otherwise the normal one
// stays.
QString ZRNavItem::effectiveIconName() const
{
    return m_selected && !m_activeIconName.isEmpty() ? m_activeIconName : m_iconName;
}

void ZRNavItem::applyIconAsset()
{
    m_icon->setSvgName(effectiveIconName());
}

void ZRNavItem::applyLabelStyle()
{
    if (m_compact)
        m_label->setZrStyle(ZRLabel::kCaption3);
    else
        m_label->setZrStyle(m_selected ? ZRLabel::kH3 : ZRLabel::kBody);
}

void ZRNavItem::updateContent()
{
    const int fontHeight = QFontMetrics(m_label->font()).height();
    m_label->show();
    if (m_compact) {
        m_icon->setGeometry((width() - kNavIconSize) / 2, 8, kNavIconSize, kNavIconSize);
        // At the compact height of 49 only 19 px remain below y = 30; a taller font still gets a
        // label of its full height. For an item 60 px wide the icon above sits at x = 20.
        m_label->setGeometry(0, 30, width(), std::max(fontHeight, height() - 30));
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else {
        m_icon->setGeometry(8, 8, kNavIconSize, kNavIconSize);
        // Text starts 8 px after the icon, which ends at 28. Centring uses 36 rather than
        // height(), so the extra pixel of a selected item does not move the label. The width stops
        // at 0 for items narrower than 36.
        m_label->setGeometry(36, (36 - fontHeight) / 2, std::max(width() - 36, 0), fontHeight);
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void ZRNavItem::paintEvent(QPaintEvent *)
{
    // An entry neither selected nor hovered has no plate; its child widgets paint themselves.
    if (!m_selected && !m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF plate(rect());
    qreal w = width();
    if (m_compact) {
        w = std::min(kCompactPlate, width());
        // Rounding keeps the plate on whole pixels: at width 61 the offset (61 - 42) / 2 = 9.5
        // becomes 10. At width 30 the plate is 30 wide and starts at 0.
        plate = QRectF(std::round((width() - w) / 2.0), 0, w, height());
    }
    QPainterPath path;
    path.addRoundedRect(plate, kPlateRadius, kPlateRadius);
    // Selection wins over hover, so a hovered current entry keeps its selected plate.
    if (m_selected) {
        painter.fillPath(path, m_selectedBg.value());
        zrPaintEdgeRing(&painter, plate, kPlateRadius, m_selectedEdge.value(), QColor(), m_compact ? 1.0 : 0.0,
                        m_compact ? QSizeF(w, w) : QSizeF());
    } else {
        painter.fillPath(path, m_hoverBg.value());
    }
}

// Acts on the press, not the release. Other buttons go to the base class, and without a callback a
// left press is still accepted.
void ZRNavItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (m_clicked)
        m_clicked();
}

void ZRNavItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ZRNavItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ZRNavItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateContent();
}

void ZRNavItem::changeEvent(QEvent *event)
{
    // Style changes during the theme manager's skin-clear pass are passed to the base class only.
    // At other times the tokens are handed out again and the plate is repainted.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        applyColors();
        applyStateTokens();
        update();
    }
    QWidget::changeEvent(event);
}
