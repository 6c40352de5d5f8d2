/*
 * Shows search hits in a floating list under an input field without taking the focus from it.
 * popupUnder() is the entry: it fills or reuses the rows, works out the size, places the window
 * and installs a filter on the application. That filter moves the list along with the field and
 * hides it when the user turns elsewhere. Choosing a row emits itemChosen() and hides the list
 * too. Hiding ends the popup's life, as hideEvent() schedules its deletion, so owners should hold
 * it through a guarded pointer.
 */
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"

#include "ZRBizData/Search/ZRSecurityRecord.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZROverlayShadow.h"
#include "ZRStdUI/StdUI/ZRWidgetOf.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderSearchResultRow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Room around the panel for its shadow.
constexpr QMargins kSearchShadowMargins(40, 8, 40, 40);
constexpr int kSearchDefaultPanelWidth = 250;
constexpr int kSearchAnchorGap = 6;
constexpr int kSearchPanelRadius = 4;

// The list's card, the only part of the translucent window that paints: it
// covers the shadow's plate under it.
class OrderSearchPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without a valid fill colour the card paints nothing at all, while a missing line colour
        // only drops the border.
        const QColor fill = m_fill.value();
        if (!fill.isValid())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor line = m_line.value();
        painter.setPen(line.isValid() ? QPen(line, 1.0) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSearchPanelRadius, kSearchPanelRadius);
    }

private:
    ZRTokenColor m_fill{QStringLiteral("ct-block-card")};
    ZRTokenColor m_line{QStringLiteral("ct-line-separator")};
};

// The filter sees every object of the application; only widgets can be inside.
bool isSameOrInside(const QObject *object, const QWidget *container)
{
    // The parent chain runs on through window borders, so a dialog or menu whose parent lies in
    // the container counts as inside.
    for (const QWidget *w = zrWidgetOf(object); w; w = w->parentWidget()) {
        if (w == container)
            return true;
    }
    return false;
}

// The anchor itself or one of the widgets it sits in.
bool isSameOrAncestor(const QObject *object, const QWidget *anchor)
{
    // Runs from the anchor upwards, as moving or hiding any of these widgets moves or hides the
    // anchor with it.
    for (const QWidget *w = anchor; w; w = w->parentWidget()) {
        if (object == w)
            return true;
    }
    return false;
}

} // namespace

// A list under a field being typed in must never become the active window,
// which window systems may make of a shown tool window: it floats as a tooltip.
ZROrderSecuritySearchPopup::ZROrderSecuritySearchPopup(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without a compositor the window is opaque and has no shadow margin,
    // which would reach the screen black.
    if (zrcomposition::useTranslucentBackground(this))
        m_shadowMargins = kSearchShadowMargins;
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("zrOrderSecuritySearchPopup"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(m_shadowMargins);
    outer->setSpacing(0);

    m_panel = new OrderSearchPanel(this);
    m_panel->setObjectName(QStringLiteral("zrOrderSecuritySearchPanel"));
    m_panel->setFixedWidth(kSearchDefaultPanelWidth);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(4, 4, 4, 4);
    m_panelLayout->setSpacing(0);
    outer->addWidget(m_panel);
    applyShadowMetrics();
}

ZROrderSecuritySearchPopup::~ZROrderSecuritySearchPopup()
{
    // A popup deleted while still shown does not reach this class's hideEvent(), so the filter is
    // removed here as well. Removing it twice does no harm.
    qApp->removeEventFilter(this);
}

ZROrderSecuritySearchPopup::Item ZROrderSecuritySearchPopup::itemOf(const ZRSecurityRecord &record)
{
    Item item;
    item.market = record.market;
    item.symbol = record.symbol;
    // Market and symbol are joined without a separator: "us" and "ABC" give "usABC".
    item.fullCode = record.market + record.symbol;
    item.name = zrSecurityDisplayName(record, zrClientSecurityLanguage());
    return item;
}

void ZROrderSecuritySearchPopup::drawHighlightedText(QPainter *painter, const QRect &rect, const QString &text,
                                                     const QString &keyword, const QColor &normal,
                                                     const QColor &highlight)
{
    if (!painter || rect.width() <= 0 || text.isEmpty())
        return;
    // The caller has to set the font on the painter first, as eliding and the positions of the
    // parts are measured with it.
    const QFontMetrics metrics = painter->fontMetrics();
    const QString elided = metrics.elidedText(text, Qt::ElideRight, rect.width());
    const QString key = keyword.trimmed();
    // Searched in the elided text, so a match cut off by the ellipsis is not highlighted. Only the
    // first match counts: "Bankers" with the keyword "ANK" is drawn as "B", "ank", "ers", the
    // middle part in the highlight colour.
    const qsizetype at = key.isEmpty() ? -1 : elided.indexOf(key, 0, Qt::CaseInsensitive);

    int x = rect.x();
    const auto drawPart = [&](const QString &part, const QColor &color) {
        if (part.isEmpty())
            return;
        const int advance = metrics.horizontalAdvance(part);
        painter->setPen(color);
        // The 2 extra pixels keep the last glyph from being clipped; x moves on by the plain
        // advance, so they open no gap between the parts.
        painter->drawText(QRect(x, rect.y(), advance + 2, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, part);
        x += advance;
    };
    if (at < 0) {
        drawPart(elided, normal);
        return;
    }
    drawPart(elided.left(at), normal);
    drawPart(elided.mid(at, key.size()), highlight);
    drawPart(elided.mid(at + key.size()), normal);
}

void ZROrderSecuritySearchPopup::setPanelWidth(int width)
{
    // 0, or a negative width turned into 0, means that the panel follows the anchor's width.
    m_panelWidth = std::max(0, width);
}

void ZROrderSecuritySearchPopup::setKeptWhole(const QList<QWidget *> &widgets)
{
    // Held as guarded pointers: a field deleted later reads as null and is skipped when the height
    // is worked out.
    m_keptWhole.clear();
    for (QWidget *widget : widgets)
        m_keptWhole.append(widget);
}

// Returns the content height, raised where needed so that the panel's lower edge does not cut
// through a field that is to stay whole. It only ever grows, and the fields are compared in global
// coordinates because they may have different parents.
int ZROrderSecuritySearchPopup::panelHeightClearOf(int contentHeight) const
{
    if (!m_anchor)
        return contentHeight;
    const QPoint origin = m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + kSearchAnchorGap));
    const int left = origin.x();
    const int right = left + panelWidthFor(m_anchor);
    int bottom = origin.y() + contentHeight;
    // Growing past one field may end the panel across the next.
    for (bool grown = true; grown;) {
        grown = false;
        for (const QPointer<QWidget> &field : m_keptWhole) {
            if (!field || !field->isVisible())
                continue;
            const QRect box(field->mapToGlobal(QPoint(0, 0)), field->size());
            // Fields wholly to the left or right of the panel do not matter. QRect::right() is the
            // last pixel inside, whereas the local right is the first one outside.
            if (box.right() < left || box.left() >= right)
                continue;
            // With the top at 100 and content 200 high, bottom is 300. A field from 290 to 314
            // moves it to 320, one from 310 to 334 then to 340, giving a height of 240. A field
            // covered completely or lying below is left alone. The loop ends because bottom only
            // grows and passes each field it crosses.
            if (box.top() < bottom && bottom < box.top() + box.height()) {
                bottom = box.top() + box.height() + kSearchAnchorGap;
                grown = true;
            }
        }
    }
    return bottom - origin.y();
}

void ZROrderSecuritySearchPopup::setShowsEmptyState(bool shows)
{
    m_showsEmptyState = shows;
}

void ZROrderSecuritySearchPopup::applyShadowMetrics()
{
    // Zero margins mean an opaque window, where there is no room to draw a shadow.
    if (m_shadowMargins.isNull())
        return;
    zroverlay::attachLightModelShadow(m_panel, QStringLiteral("ct-shadow-soft"), 16, kSearchPanelRadius, QColor());
}

int ZROrderSecuritySearchPopup::panelWidthFor(const QWidget *anchor) const
{
    // A width set by the host wins, then the anchor's own width, and the default serves only an
    // anchor that is missing or has no width yet.
    if (m_panelWidth > 0)
        return m_panelWidth;
    if (anchor && anchor->width() >= 1)
        return anchor->width();
    return kSearchDefaultPanelWidth;
}

bool ZROrderSecuritySearchPopup::sameItems(const QList<Item> &items) const
{
    if (items.size() != m_items.size())
        return false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The full code stands for market and symbol, so with the name it covers all that a row
        // shows.
        if (items.at(i).fullCode != m_items.at(i).fullCode || items.at(i).name != m_items.at(i).name)
            return false;
    }
    return true;
}

// Replaces the panel's whole content and returns the height it needs, margins included. The row
// list is emptied first, since its pointers die with the widgets deleted below.
int ZROrderSecuritySearchPopup::rebuildContent(const QList<Item> &items)
{
    m_rows.clear();
    // takeAt() hands over the layout item but not its widget, so both are deleted; the trailing
    // stretch is an item without a widget.
    while (QLayoutItem *item = m_panelLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
    if (items.isEmpty()) {
        m_panelLayout->setContentsMargins(16, 12, 16, 12);
        auto *empty = new ZREmptyState(m_panel);
        empty->setKind(FEmptyStateKind::NoSearchResult);
        empty->setCaption(FEmptyStateCaption::Large);
        empty->showEmptyState();
        m_panelLayout->addWidget(empty);
        m_panelLayout->addStretch(1);
        // 24 is the 12 above and the 12 below.
        return empty->sizeHint().height() + 24;
    }
    m_panelLayout->setContentsMargins(4, 4, 4, 4);
    // Hits beyond kMaxRows get no row, although sameItems() still compares them.
    const qsizetype count = std::min<qsizetype>(items.size(), kMaxRows);
    for (qsizetype i = 0; i < count; ++i) {
        const Item &item = items.at(i);
        auto *row = new ZROrderSearchResultRow(item.market, item.symbol, item.name, item.fullCode,
                                               [this](const QString &fullCode) { choose(fullCode); }, m_panel);
        row->setKeyword(m_keyword);
        m_panelLayout->addWidget(row);
        m_rows.append(row);
    }
    // A panel grown past a field keeps its rows at the top.
    m_panelLayout->addStretch(1);
    // The 8 is the margin of 4 at top and bottom.
    return int(count) * kRowHeight + 8;
}

void ZROrderSecuritySearchPopup::choose(const QString &fullCode)
{
    // A receiver of itemChosen() may delete the popup, and then hide() must not be called on it.
    const QPointer<ZROrderSecuritySearchPopup> self(this);
    Q_EMIT itemChosen(fullCode);
    if (self)
        hide();
}

void ZROrderSecuritySearchPopup::popupUnder(const QWidget *anchor, const QList<Item> &items, const QString &keyword)
{
    // Nothing to show leaves everything as it is, including a list already open from an earlier
    // call; closing that is up to the caller.
    if (!anchor || (items.isEmpty() && !m_showsEmptyState))
        return;
    m_anchor = anchor;
    m_keyword = keyword.trimmed();
    // When further typing brings the same hits, the rows stay and only their highlighting changes,
    // and m_panelHeight from the last rebuild remains valid. A hidden popup is always filled anew.
    if (isVisible() && sameItems(items)) {
        for (ZROrderSearchResultRow *row : std::as_const(m_rows))
            row->setKeyword(m_keyword);
    } else {
        m_items = items;
        m_panelHeight = rebuildContent(items);
    }
    const int width = panelWidthFor(anchor);
    // Reads m_anchor, so it must come after the assignment above.
    const int height = panelHeightClearOf(m_panelHeight);
    m_panel->setFixedHeight(height);
    // The outer layout's cached sizes date from before the panel's size changed and would
    // otherwise enter into the resize.
    layout()->invalidate();
    m_panel->setFixedWidth(width);
    resize(width + m_shadowMargins.left() + m_shadowMargins.right(),
           height + m_shadowMargins.top() + m_shadowMargins.bottom());
    // Placed before show(), so that the list does not appear elsewhere first and then jump.
    placeUnderAnchor();
    show();
    applyShadowMetrics();

    // Brings the panel to its final position inside the window before it is measured. A deviation
    // of more than 1 px is only logged, not corrected.
    layout()->activate();
    const QPoint requested = anchor->mapToGlobal(QPoint(0, anchor->height() + kSearchAnchorGap));
    const QPoint actual = m_panel->mapToGlobal(QPoint(0, 0));
    if ((actual - requested).manhattanLength() > 1) {
        const QWidget *window = anchor->window();
        ZRLOG_WARN(Trade, "[order-search] popup placed at ({},{}) instead of ({},{}): dy={} fixedWindow={}", actual.x(),
                   actual.y(), requested.x(), requested.y(), actual.y() - requested.y(),
                   window && window->minimumSize() == window->maximumSize());
    }
    raise();
    // Repeated calls do not stack up, as Qt keeps a filter object once per watched object.
    qApp->installEventFilter(this);
}

void ZROrderSecuritySearchPopup::placeUnderAnchor()
{
    if (!m_anchor)
        return;
    // The panel, not the window, lines up with the anchor. With the anchor's lower left corner at
    // (100, 200) and the shadow margins 40 and 8, the panel goes to (100, 206) and the window to
    // (60, 198).
    move(m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + kSearchAnchorGap))
         - QPoint(m_shadowMargins.left(), m_shadowMargins.top()));
}

bool ZROrderSecuritySearchPopup::eventFilter(QObject *watched, QEvent *event)
{
    const QWidget *anchor = m_anchor.data();
    if (!isVisible() || !anchor)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Global coordinates, because the press may belong to any widget of the application. The
        // event is passed on, so a click outside closes the list and still does its own work. The
        // shadow margin counts as part of the popup.
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        if (!frameGeometry().contains(global) && !anchorRect.contains(global))
            hide();
        break;
    }
    case QEvent::KeyPress:
        // Escape is consumed only when it comes from the popup or the anchor, so a surrounding
        // dialog does not close along with the list.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && (isSameOrInside(watched, this) || isSameOrInside(watched, anchor))) {
            hide();
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (!isSameOrInside(watched, this) && !isSameOrInside(watched, anchor))
            hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A moved ancestor changes the anchor's place on screen without the anchor getting a move
        // event itself. Width and position follow; the height stays as popupUnder() set it.
        if (isSameOrAncestor(watched, anchor)) {
            const int width = panelWidthFor(anchor);
            if (width != m_panel->width()) {
                m_panel->setFixedWidth(width);
                resize(width + m_shadowMargins.left() + m_shadowMargins.right(), height());
            }
            placeUnderAnchor();
            applyShadowMetrics();
        }
        break;
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowDeactivate:
        if (isSameOrAncestor(watched, anchor))
            hide();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void ZROrderSecuritySearchPopup::hideEvent(QHideEvent *event)
{
    // Taken off at once, since the deletion below waits for the event loop. That delay also lets
    // choose() and eventFilter(), which call hide(), return to an object that still exists.
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
    deleteLater();
}
