/*
 * Draws a rounded box and lays an icon and a frameless edit over it. The edit holds the text
 * itself: the getter reads it there, and the edit's change signal is passed on as the box's own.
 * Fonts and colours are applied once in the constructor and again on every style change, while
 * positions are recomputed on each resize.
 */
#include "ZRUIKit/Position/ZRPositionSearchBox.h"

#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSearchIconLeft = 6;
constexpr int kSearchIconSize = 12;
constexpr int kSearchEditLeft = 22;
// The edit's left offset and a little room at its right end.
constexpr int kSearchEditChrome = 28;
constexpr qreal kSearchBoxRadius = 8;

} // namespace

ZRPositionSearchBox::ZRPositionSearchBox(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ZRSvgWidget(this))
    , m_edit(new ZRLineEdit(this))
{
    setObjectName(QStringLiteral("zrPositionSearchBox"));
    m_icon->setSvgName(QStringLiteral("icon_search_12.svg"));
    m_icon->setIconColorToken(QStringLiteral("ct-icon-h1"));
    m_icon->setIconSize(kSearchIconSize);
    // Mouse events over the icon go to the box beneath it.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_edit->setObjectName(QStringLiteral("zrPositionSearchField"));
    // The style sheet's hook: no frame, no fill, no padding of its own.
    m_edit->setProperty("zrPositionSearchField", true);
    m_edit->setFrame(false);
    m_edit->setHeightLevel(ZRLineEdit::kHeight24);
    m_edit->setTextMargins(0, 0, 0, 0);
    connect(m_edit, &QLineEdit::textChanged, this, &ZRPositionSearchBox::textChanged);
    applyTheme();
}

ZRPositionSearchBox::~ZRPositionSearchBox() = default;

void ZRPositionSearchBox::setPlaceholder(const QString &text)
{
    m_edit->setPlaceholderText(text);
    m_edit->setAccessibleName(text);
}

void ZRPositionSearchBox::setText(const QString &text)
{
    // QLineEdit::setText moves the cursor and clears the undo history, so an equal text must not
    // reach it.
    if (m_edit->text() == text)
        return;
    // Blocking silences the edit's other signals too, not just textChanged. Restoring the earlier
    // state keeps a block that a caller had already set.
    const bool blocked = m_edit->blockSignals(true);
    m_edit->setText(text);
    m_edit->blockSignals(blocked);
}

QString ZRPositionSearchBox::text() const
{
    return m_edit->text();
}

void ZRPositionSearchBox::applyTheme()
{
    QFont f = m_edit->font();
    f.setFamilies({QStringLiteral("Microsoft YaHei")});
    f.setPixelSize(12);
    m_edit->setFont(f);
    QPalette palette = m_edit->palette();
    // A transparent base lets the fill painted by the box show through the edit.
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::All, QPalette::Text, ZRTokenColor(QStringLiteral("ct-text-h1")).value());
    palette.setColor(QPalette::All, QPalette::PlaceholderText, ZRTokenColor(QStringLiteral("ct-text-h3")).value());
    m_edit->setPalette(palette);
}

void ZRPositionSearchBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        applyTheme();
}

void ZRPositionSearchBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(zrColorOf(QStringLiteral("ct-line-input")), 1));
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-page")));
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the border inside the
    // widget: a width of 100 is drawn from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSearchBoxRadius, kSearchBoxRadius);
}

void ZRPositionSearchBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_icon->setGeometry(kSearchIconLeft, (height() - kSearchIconSize) / 2, kSearchIconSize, kSearchIconSize);
    // At a width of 200 the edit covers 22 to 194, leaving 6 px on the right. Below 28 its width
    // stays at 0 instead of going negative.
    m_edit->setGeometry(kSearchEditLeft, 0, std::max(0, width() - kSearchEditChrome), height());
}
