#pragma once

#include "ZRStdUI/StdUI/ZRDateRangePopup.h"

#include <QLocale>

#include <array>

class ZRSvgWidget;

// One month calendar of the date-range popup: days of a month, the twelve
// months of a year or twelve years around a decade. The draft, hover date,
// limits and shown months belong to the popup; the panel keeps its view.
class ZRSTDUI_EXPORT ZRDateRangePopup::CalendarPanel : public QWidget
{
public:
    enum View { kDays = 0, kMonths = 1, kYears = 2 };

    CalendarPanel(ZRDateRangePopup *popup, int index, QWidget *parent);

    QDate panelMonth() const;
    QDate cellDate(int cell) const;
    // Day cell 0 ... 41 in the days view, month or year cell 0 ... 11
    // otherwise, -1 outside the grid.
    int cellAt(const QPoint &pos) const;
    void syncNavIcons();
    QString titleText() const;
    int view() const;
    int viewYear() const;
    int hoveredCell() const;
    bool navShown(int box) const;
    // Back to the days view with no hovered cell.
    void resetView();

    static QRect navRect(int box);
    static QRect titleRect();
    static QRect cellRect(int view, int cell);
    // The locale of the interface language.
    static QLocale interfaceLocale();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintDays(QPainter &painter, const QLocale &locale);
    void paintGrid12(QPainter &painter, const QLocale &locale);
    void clearHoverAfterViewChange();

    ZRDateRangePopup *m_popup;
    int m_index;
    int m_view = kDays;
    int m_viewYear = 0;
    int m_hoveredCell = -1;
    std::array<ZRSvgWidget *, 4> m_nav{};
};
