#include "ZRStdUI/StdUI/ZRDateRangeCalendarPanel.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kCells = 42;
constexpr int kGridCells = 12;
const std::array<int, 4> kNavX{12, 40, 176, 204};
const std::array<int, 4> kMonthDelta{-12, -1, 1, 12};
const std::array<const char *, 4> kNavIcons{"icon_calendar_prev_year_12.svg", "icon_calendar_prev_month_12.svg",
                                            "icon_calendar_next_month_12.svg", "icon_calendar_next_year_12.svg"};

void fillMarker(QPainter &p, const QRectF &r, const char *token)
{
    p.setPen(Qt::NoPen);
    p.setBrush(zrColorOf(token));
    p.drawRoundedRect(r, 2, 2);
}

void outlineMarker(QPainter &p, const QRectF &r, const char *token)
{
    p.setPen(QPen(zrColorOf(token), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

QRectF centred(const QRect &cell, qreal w, qreal h)
{
    const QPointF c = QRectF(cell).center();
    return {c.x() - w / 2, c.y() - h / 2, w, h};
}

// The range band across one day cell: from the endpoint marker's edge, or
// from the row's or month's end inset by 6 (rounded there), else edge to edge.
void paintBandStrip(QPainter &p, const QRect &cell, bool rowStart, bool rowEnd, bool isFrom, bool isEnd)
{
    const qreal centre = cell.left() + cell.width() / 2.0;
    const qreal inset0 = cell.left() + 6;
    const qreal inset1 = cell.left() + cell.width() - 6;
    const qreal x0 = isFrom ? centre + 10 : (rowStart ? inset0 : cell.left());
    const qreal x1 = isEnd ? centre - 10 : (rowEnd ? inset1 : cell.left() + cell.width());
    if (x1 <= x0)
        return;
    const QRectF strip(x0, cell.top() + (cell.height() - 20) / 2.0, x1 - x0, 20);
    const bool roundLeft = !isFrom && rowStart;
    const bool roundRight = !isEnd && rowEnd;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(strip, 2, 2);
    if (!roundLeft)
        path.addRect(strip.adjusted(0, 0, -strip.width() / 2, 0));
    if (!roundRight)
        path.addRect(strip.adjusted(strip.width() / 2, 0, 0, 0));
    p.fillPath(path, zrColorOf("ct-block-hover"));
}

} // namespace

ZRDateRangePopup::CalendarPanel::CalendarPanel(ZRDateRangePopup *popup, int index, QWidget *parent)
    : QWidget(parent)
    , m_popup(popup)
    , m_index(index)
{
    setMouseTracking(true);
    for (int i = 0; i < 4; ++i) {
        auto *icon = new ZRSvgWidget(this);
        icon->setSvgName(QLatin1String(kNavIcons[size_t(i)]));
        icon->setIconColorToken(QStringLiteral("ct-icon-h1"));
        icon->setIconSize(12);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->move(navRect(i).topLeft() + QPoint(6, 6));
        m_nav[size_t(i)] = icon;
    }
    syncNavIcons();
}

QRect ZRDateRangePopup::CalendarPanel::navRect(int box) { return {kNavX[size_t(box)], 10, 24, 24}; }

QRect ZRDateRangePopup::CalendarPanel::titleRect() { return {64, 10, 112, 24}; }

QRect ZRDateRangePopup::CalendarPanel::cellRect(int view, int cell)
{
    if (view == kDays)
        return {8 + 32 * (cell % 7), 76 + 32 * (cell / 7), 32, 32};
    return {8 + 56 * (cell % 4), 44 + 40 * (cell / 4), 56, 40};
}

QLocale ZRDateRangePopup::CalendarPanel::interfaceLocale()
{
    switch (IZRLang::currentLanguage()) {
    case kZRLangZhTc:
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    case kZRLangEn:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    }
}

QDate ZRDateRangePopup::CalendarPanel::panelMonth() const
{
    if (m_index == 1 && m_popup->m_rangeMode)
        return m_popup->rightPanelMonth();
    return m_popup->m_leftMonth;
}

QDate ZRDateRangePopup::CalendarPanel::cellDate(int cell) const
{
    const QDate month = panelMonth();
    if (!month.isValid())
        return {};
    return month.addDays(cell - month.dayOfWeek() % 7);
}

int ZRDateRangePopup::CalendarPanel::cellAt(const QPoint &pos) const
{
    const int count = m_view == kDays ? kCells : kGridCells;
    for (int n = 0; n < count; ++n) {
        if (cellRect(m_view, n).contains(pos))
            return n;
    }
    return -1;
}

bool ZRDateRangePopup::CalendarPanel::navShown(int box) const
{
    const bool range = m_popup->m_rangeMode;
    const bool days = m_view == kDays;
    switch (box) {
    case 0:
        return !days || !range || m_index == 0;
    case 1:
        return days && (!range || m_index == 0);
    case 2:
        return days && (!range || m_index == 1);
    case 3:
        return !days || !range || m_index == 1;
    default:
        return false;
    }
}

void ZRDateRangePopup::CalendarPanel::syncNavIcons()
{
    for (int i = 0; i < 4; ++i)
        m_nav[size_t(i)]->setVisible(navShown(i));
}

QString ZRDateRangePopup::CalendarPanel::titleText() const
{
    if (m_view == kDays)
        return interfaceLocale().toString(panelMonth(), IZRLang::tr(70011));
    if (m_view == kMonths)
        return QString::number(m_viewYear);
    const int first = m_viewYear - m_viewYear % 10;
    return QStringLiteral("%1-%2").arg(first).arg(first + 9);
}

int ZRDateRangePopup::CalendarPanel::view() const { return m_view; }
int ZRDateRangePopup::CalendarPanel::viewYear() const { return m_viewYear; }
int ZRDateRangePopup::CalendarPanel::hoveredCell() const { return m_hoveredCell; }

void ZRDateRangePopup::CalendarPanel::resetView()
{
    m_view = kDays;
    m_hoveredCell = -1;
    syncNavIcons();
    update();
}

void ZRDateRangePopup::CalendarPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int cell = cellAt(p);
    bool hand = cell >= 0 || (m_view != kYears && titleRect().contains(p));
    for (int i = 0; i < 4 && !hand; ++i)
        hand = navShown(i) && navRect(i).contains(p);
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (cell == m_hoveredCell)
        return;
    m_hoveredCell = cell;
    if (m_view != kDays) {
        update();
        return;
    }
    const QDate d = cell >= 0 ? cellDate(cell) : QDate();
    m_popup->m_hoverDate = m_popup->isSelectable(d) ? d : QDate();
    m_popup->repaintParts();
}

void ZRDateRangePopup::CalendarPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hoveredCell = -1;
    if (m_popup->m_hoverDate.isValid()) {
        m_popup->m_hoverDate = QDate();
        m_popup->repaintParts();
    } else {
        update();
    }
}

void ZRDateRangePopup::CalendarPanel::clearHoverAfterViewChange()
{
    m_hoveredCell = -1;
    if (m_popup->m_hoverDate.isValid()) {
        m_popup->m_hoverDate = QDate();
        m_popup->repaintParts();
    }
    syncNavIcons();
    update();
}

void ZRDateRangePopup::CalendarPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    for (int i = 0; i < 4; ++i) {
        if (!navShown(i) || !navRect(i).contains(p))
            continue;
        if (m_view == kDays) {
            m_popup->m_leftMonth = m_popup->m_leftMonth.addMonths(kMonthDelta[size_t(i)]);
            m_popup->m_rightMonth = QDate();
            m_popup->m_hoverDate = QDate();
            m_popup->repaintParts();
        } else {
            const int step = m_view == kMonths ? 1 : 10;
            m_viewYear += i == 0 ? -step : step;
            update();
        }
        return;
    }
    if (titleRect().contains(p)) {
        if (m_view == kYears)
            return;
        if (m_view == kDays)
            m_viewYear = panelMonth().year();
        m_view = m_view == kDays ? kMonths : kYears;
        clearHoverAfterViewChange();
        return;
    }
    const int cell = cellAt(p);
    if (cell < 0)
        return;
    if (m_view == kDays) {
        const QDate d = cellDate(cell);
        if (m_popup->isSelectable(d))
            m_popup->pickDate(m_popup->m_activeField, d);
        return;
    }
    if (m_view == kMonths) {
        m_view = kDays;
        m_hoveredCell = -1;
        syncNavIcons();
        const QDate chosen(m_viewYear, cell + 1, 1);
        if (m_index == 1 && m_popup->m_rangeMode) {
            m_popup->m_rightMonth = chosen;
        } else {
            m_popup->m_leftMonth = chosen;
            m_popup->m_rightMonth = QDate();
        }
        m_popup->repaintParts();
        return;
    }
    m_view = kMonths;
    m_hoveredCell = -1;
    m_viewYear = m_viewYear - m_viewYear % 10 - 1 + cell;
    syncNavIcons();
    update();
}

void ZRDateRangePopup::CalendarPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QLocale locale = interfaceLocale();
    QFont title(QStringLiteral("Microsoft YaHei"));
    title.setPixelSize(12);
    title.setWeight(QFont::Weight(600));
    painter.setFont(title);
    painter.setPen(zrColorOf("ct-text-h1"));
    painter.drawText(titleRect(), Qt::AlignCenter, titleText());

    QFont grid;
    grid.setFamilies(zrNumericFontFamilies());
    grid.setPixelSize(12);
    grid.setWeight(QFont::Normal);
    painter.setFont(grid);
    if (m_view == kDays)
        paintDays(painter, locale);
    else
        paintGrid12(painter, locale);
}

void ZRDateRangePopup::CalendarPanel::paintDays(QPainter &painter, const QLocale &locale)
{
    const ZRDateRangePopup &pop = *m_popup;
    painter.setPen(zrColorOf("ct-text-h3"));
    for (int i = 0; i < 7; ++i) {
        const int weekday = i == 0 ? 7 : i; // Sunday first
        painter.drawText(QRect(8 + 32 * i, 44, 32, 32), Qt::AlignCenter, locale.dayName(weekday, QLocale::NarrowFormat));
    }
    const bool dirty = pop.m_draftFrom != pop.m_initialFrom || pop.m_draftTo != pop.m_initialTo;
    const QDate from = pop.m_draftFrom;
    QDate end = pop.m_draftTo;
    if (pop.m_rangeMode && pop.m_activeField == 1 && from.isValid() && pop.m_hoverDate.isValid()
        && pop.m_hoverDate > from)
        end = pop.m_hoverDate;
    const bool band = pop.m_rangeMode && from.isValid() && end.isValid() && end > from;
    const QDate month = panelMonth();
    const QDate today = QDate::currentDate();

    for (int n = 0; n < kCells; ++n) {
        const QDate d = cellDate(n);
        const QRect cell = cellRect(kDays, n);
        const bool inMonth = d.month() == month.month() && d.year() == month.year();
        const bool selectable = pop.isSelectable(d);
        const QRectF marker = centred(cell, 20, 20);
        if (band && inMonth && d >= from && d <= end)
            paintBandStrip(painter, cell, n % 7 == 0 || d.day() == 1, n % 7 == 6 || d.day() == d.daysInMonth(),
                           d == from, d == end);
        const bool endpoint = inMonth && ((from.isValid() && d == from) || (pop.m_draftTo.isValid() && d == pop.m_draftTo));
        if (endpoint) {
            if (dirty)
                fillMarker(painter, marker, "ct-block-reverse");
            else
                outlineMarker(painter, marker, "ct-line-separator");
        } else {
            const bool inside = band && d > from && d < end;
            if (n == m_hoveredCell && selectable && !inside)
                outlineMarker(painter, marker, "ct-line-separator");
            if (d == today && inMonth)
                outlineMarker(painter, marker, "ct-line-selected");
        }
        const char *text = !selectable ? "ct-text-disable" : (inMonth ? "ct-text-h1" : "ct-text-h3");
        if (endpoint && dirty)
            text = "ct-text-anti";
        painter.setPen(zrColorOf(text));
        painter.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
    }
}

void ZRDateRangePopup::CalendarPanel::paintGrid12(QPainter &painter, const QLocale &locale)
{
    const ZRDateRangePopup &pop = *m_popup;
    const bool dirty = pop.m_draftFrom != pop.m_initialFrom || pop.m_draftTo != pop.m_initialTo;
    const QDate today = QDate::currentDate();
    const int firstYear = m_viewYear - m_viewYear % 10 - 1;
    const auto sameMonth = [](const QDate &a, const QDate &b) {
        return a.isValid() && a.year() == b.year() && a.month() == b.month();
    };
    const auto sameYear = [](const QDate &a, int year) { return a.isValid() && a.year() == year; };
    for (int n = 0; n < kGridCells; ++n) {
        const QRect cell = cellRect(m_view, n);
        const QRectF marker = centred(cell, 36, 20);
        QString text;
        bool selected = false;
        bool current = false;
        if (m_view == kMonths) {
            const QDate d(m_viewYear, n + 1, 1);
            text = locale.toString(d, IZRLang::tr(70012));
            selected = sameMonth(pop.m_draftFrom, d) || sameMonth(pop.m_draftTo, d);
            current = sameMonth(today, d);
        } else {
            const int year = firstYear + n;
            text = QString::number(year);
            selected = sameYear(pop.m_draftFrom, year) || sameYear(pop.m_draftTo, year);
            current = today.year() == year;
        }
        const char *textToken = "ct-text-h1";
        if (m_view == kYears && (n == 0 || n == kGridCells - 1))
            textToken = "ct-text-h3";
        if (selected) {
            if (dirty) {
                fillMarker(painter, marker, "ct-block-reverse");
                textToken = "ct-text-anti";
            } else {
                outlineMarker(painter, marker, "ct-line-separator");
            }
        } else if (n == m_hoveredCell) {
            fillMarker(painter, marker, "ct-block-hover");
        } else if (current) {
            outlineMarker(painter, marker, "ct-line-selected");
        }
        painter.setPen(zrColorOf(textToken));
        painter.drawText(cell, Qt::AlignCenter, text);
    }
}
