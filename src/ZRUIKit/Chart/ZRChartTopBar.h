#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Chart/ZRChartDataRow.h"
#include "ZRUIKit/Chart/ZRTopBarHit.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QWidget>

#include <array>

class ZRSvgWidget;

// The 92-pixel strip above the chart panes, painted as one widget: row 1 the
// indicators toggle with its chips and the price-adjustment drop-down, row 2
// the time-share tabs and the period chips, row 3 the data row of the bar
// under the cross line. It holds display state only: the frame pushes its
// state in and answers the signals; the bar itself changes nothing but its
// expanded flag. Chips and data-row entries that do not fit are never
// wrapped: they fold into a box at their row's end, whose menu (rows 1 and 2)
// or tooltip (row 3) offers them. Main thread only.
class ZRUIKIT_EXPORT ZRChartTopBar : public QWidget
{
    Q_OBJECT
public:
    // The mode as the bar shows and requests it: the number is the day count.
    enum EnMode : int {
        kKline = 0,
        kOneDay = 1,
        kFiveDays = 5,
    };
    Q_ENUM(EnMode)

    static constexpr int kBarHeight = 92;

    explicit ZRChartTopBar(QWidget *parent = nullptr);
    ~ZRChartTopBar() override;

    void setAdjustType(int adjust);
    void setInterval(int interval);
    void setIndicators(const QList<int> &mainIndicators, const QList<int> &subIndicators);
    void setIndicatorsExpanded(bool expanded);
    void setMode(int mode);
    void setUsMarket(bool us);
    void setSection(int section);
    void setNightSectionAvailable(bool available);
    void setTimeShareVolumeShown(bool shown);
    // An equal row repaints nothing; otherwise only row 3 repaints.
    void setDataRow(const ZRChartDataRow &row);

    int adjustType() const { return m_adjustType; }
    int interval() const { return m_interval; }
    int mode() const { return m_mode; }
    int section() const { return m_section; }
    bool indicatorsExpanded() const { return m_indicatorsExpanded; }
    const ZRChartDataRow &dataRow() const { return m_shownRow; }
    // The hit areas of the current layout, laid out anew when needed.
    const QList<ZRTopBarHit> &hits();
    // Index into hits() of the first area containing the point; -1 none.
    int hitAt(const QPointF &pos);
    // The chip caption of an indicator: "MAVOL" for VOL in K-line mode.
    QString indicatorName(int type) const;
    bool isIndicatorOn(int type) const;
    // How many entries of the data row fit the current width, beside the
    // overflow box when not all do.
    int fittingDataRowEntries() const;
    // The data row's overflow box; null while every entry fits.
    QRectF dataRowOverflowRect() const;
    // The entries the data row leaves out, a "label value" line each.
    QString dataRowOverflowText() const;
    // The chips row 1 or 2 left out, as its overflow box's menu offers them.
    QList<ZRMenuPopup::Item> overflowMenuItems(int row) const;
    QList<ZRMenuPopup::Item> adjustMenuItems() const;
    QList<ZRMenuPopup::Item> sectionMenuItems() const;
    // The open section menu's arrow, for tests: "icon_arrow_up_f_8.svg" while it is open.
    QString sectionArrowIcon() const;
    QString sectionIconName() const;

Q_SIGNALS:
    void indicatorToggleRequested(EnZRIndicatorType type, bool enabled);
    void indicatorExpandedChanged(bool expanded);
    void settingsRequested();
    void adjustRequested(ZRAdjustType adjust);
    void timeShareRequested(ZRChartTopBar::EnMode mode);
    void timeShareSectionRequested(ZRMinutePeriod section);
    void timeShareSectionMenuOpening();
    void intervalRequested(ZRKlineType kt);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    void ensureLayout();
    void markDirty();
    void recolourIcons();
    void updateSectionIcon();
    QString adjustCaption() const;
    QString timeShareCaption() const;
    const ZRTopBarHit *firstHitOf(int kind, int value = -1) const;
    void openAdjustMenu();
    void openSectionMenu();
    void openOverflowMenu(int row);
    // The entries left out as a tooltip at the point, kept while the pointer
    // stays in area (anywhere for a null one).
    void showDataRowOverflow(const QPoint &globalPos, const QRect &area);
    // What a press on the area, or its choice in an overflow menu, asks for.
    void activate(const ZRTopBarHit &hit);
    // Entries of the data row that fit up to right.
    int dataRowEntriesWithin(double right) const;
    void placeDataRowOverflowIcon();
    void paintHit(QPainter &painter, const ZRTopBarHit &hit, bool hovered) const;
    void paintDataRow(QPainter &painter) const;
    void paintOverflowBox(QPainter &painter, const QRectF &box, bool hovered) const;

    int m_adjustType = int(ZRAdjustType::Forward);
    bool m_usMarket = false;
    bool m_nightAvailable = true;
    int m_mode = kKline;
    int m_section = 0;
    int m_interval = int(ZRKlineType::Day);
    bool m_indicatorsExpanded = false;
    bool m_volumeShown = true;
    QList<int> m_mainIndicators;
    QList<int> m_subIndicators;
    ZRChartDataRow m_shownRow;
    QList<ZRTopBarHit> m_hits;
    // The chips rows 1 and 2 left out, in row order (their rects are null).
    std::array<QList<ZRTopBarHit>, 2> m_leftOut;
    int m_hoverIndex = -1;
    bool m_layoutDirty = true;
    int m_layoutWidth = -1;
    ZRSvgWidget *m_indicatorsIcon;
    ZRSvgWidget *m_adjustArrow;
    ZRSvgWidget *m_settingsIcon;
    ZRSvgWidget *m_sectionIcon;
    ZRSvgWidget *m_sectionArrow;
    // The arrows of the three rows' overflow boxes.
    std::array<ZRSvgWidget *, 3> m_overflowIcons;
};
