/*
 * Paints the bar above the chart and turns clicks on it into signals or menus. Layout is lazy:
 * setters store a value and mark the layout dirty, and the next paint or hit test rebuilds m_hits,
 * the one list that painting, hovering and clicking share. Chips that do not fit go to m_leftOut,
 * from which a row's overflow menu is built; choosing an item there takes the same path as
 * clicking the chip. The data row stays outside m_hits and is measured afresh from m_shownRow.
 * Mode, period, adjustment and section requests are only emitted, so the bar shows the new choice
 * once the matching setter is called.
 */
#include "ZRUIKit/Chart/ZRChartTopBar.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRChartSettings.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr unsigned int kTextIndicators = 30162;
constexpr unsigned int kTextAdjustForward = 30158;
constexpr unsigned int kTextAdjustBackward = 30159;
constexpr unsigned int kTextAdjustNone = 30160;
constexpr unsigned int kTextTimeShare = 30087;
constexpr unsigned int kTextFiveDays = 30097;
// Row one fills y 0 to 36, row two 36 to 68 and the data row 68 to 92. The tops written as plain
// numbers in relayout() depend on these bounds.
constexpr int kRowTwoTop = 36;
constexpr int kDataRowTop = 68;
constexpr int kDataRowHeight = 24;
constexpr int kRightGap = 10;
// A row's overflow box: as high as the row's chips, 4 px after the last shown one.
constexpr double kOverflowGap = 4;
constexpr double kIndicatorOverflow = 20;
constexpr double kPeriodOverflow = 22;
constexpr double kDataRowOverflow = 20;
constexpr int kOverflowIconSize = 8;

// Period chips left to right: 1, 5, 15, 30, 60 minutes, day, week, month, quarter, year.
constexpr ZRKlineType kTopBarPeriods[] = {ZRKlineType::Min1,  ZRKlineType::Min5,  ZRKlineType::Min15,
                                         ZRKlineType::Min30, ZRKlineType::Min60, ZRKlineType::Day,
                                         ZRKlineType::Week,  ZRKlineType::Month, ZRKlineType::Quarter,
                                         ZRKlineType::Year};
// Indicator type values in the order of their chips on a K-line chart. When room runs out the
// chips are dropped from the end, so the earlier ones stay visible longest.
constexpr int kTopBarKlineChips[] = {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// Day has no case of its own: it takes the default text, as does an interval not listed here.
unsigned int periodTextId(int interval)
{
    switch (ZRKlineType(interval)) {
    case ZRKlineType::Week:
        return 30011;
    case ZRKlineType::Month:
        return 30012;
    case ZRKlineType::Min1:
        return 30013;
    case ZRKlineType::Min5:
        return 30014;
    case ZRKlineType::Min15:
        return 30015;
    case ZRKlineType::Min30:
        return 30016;
    case ZRKlineType::Min60:
        return 30017;
    case ZRKlineType::Quarter:
        return 30153;
    case ZRKlineType::Year:
        return 30154;
    case ZRKlineType::Min2:
        return 30155;
    case ZRKlineType::Min3:
        return 30156;
    case ZRKlineType::Min10:
        return 30157;
    default:
        return 30010;
    }
}

// Intraday also stands for any value above the 24-hour section.
unsigned int sectionTextId(int section)
{
    switch (section) {
    case 1:
        return 30134;
    case 2:
        return 30135;
    case 3:
        return 60180;
    case 4:
        return 30163;
    default:
        return 60126;
    }
}

// Must take the same section numbers as sectionTextId(); 0 and unlisted values share the default
// icon here as they share the default text there.
QString sectionIconOf(int section)
{
    switch (section) {
    case 1:
        return QStringLiteral("icon_premkt_16.svg");
    case 2:
        return QStringLiteral("icon_postmkt_16.svg");
    case 3:
        return QStringLiteral("icon_24h.svg");
    case 4:
        return QStringLiteral("icon_1d.svg");
    default:
        return QStringLiteral("icon_openmkt_16.svg");
    }
}

// The section arrow points up while its menu exists; the overflow icons keep the down arrow.
const QString kArrowDown = QStringLiteral("icon_arrow_down_f_8.svg");
const QString kArrowUp = QStringLiteral("icon_arrow_up_f_8.svg");

// The icon is a child of the bar and lets mouse events through. Without that, presses and moves
// over an icon would go to the icon and miss the hit test on m_hits.
ZRSvgWidget *topBarIcon(QWidget *parent, const QString &name, int size)
{
    auto *icon = new ZRSvgWidget(parent);
    icon->setSvgName(name);
    icon->setIconSize(size);
    icon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

// Places the icon centred in the box.
void placeIcon(ZRSvgWidget *icon, const QRectF &box)
{
    // The position is cut to whole pixels. A 16 px icon in the box (10, 6, 16, 24) lands at x 10,
    // y 6 + (24 - 16) / 2 = 10.
    const int size = icon->iconSize();
    icon->move(int(box.left() + (box.width() - size) / 2.0), int(box.top() + (box.height() - size) / 2.0));
}

void setPenToken(QPainter &painter, const QString &token)
{
    painter.setPen(zrColorOf(token));
}

// The faint fill of an area under the pointer.
void paintHoverFill(QPainter &painter, const QRectF &area, double radius)
{
    QColor fill = zrColorOf(QStringLiteral("ct-chart-primary"));
    // A theme without this colour gets no hover fill.
    if (!fill.isValid())
        return;
    // 26 of 255 is about a tenth of full opacity. The painter is left without a pen and with the
    // fill as its brush, so callers set what they need before drawing on.
    fill.setAlpha(26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(area, radius, radius);
}

// One chip of a row to lay out: its place but for x, and the room after it.
struct RowChip
{
    double width;
    // Added after the chip but not counted when testing whether the chip itself fits, so a chip
    // may end exactly at the limit.
    double gap;
    double top;
    double height;
    int kind;
    int value;
};

// Lays the chips out from x on while each ends by limit; the first that
// would not, and all after it, go to leftOut. Gives the x after the last shown.
double layRow(const QList<RowChip> &chips, double x, double limit, QList<ZRTopBarHit> &shown,
              QList<ZRTopBarHit> &leftOut)
{
    for (const RowChip &chip : chips) {
        // The test on leftOut keeps the order: with widths 30, 50, 20, gaps of 4, x 0 and limit
        // 60, the second chip would end at 84 and is left out, and the third follows it although
        // it would end at 54. leftOut must therefore be empty on entry.
        if (!leftOut.isEmpty() || x + chip.width > limit) {
            // Left-out chips need no rectangle: the overflow menu and activate() use just their
            // kind and value.
            leftOut.append({QRectF(), chip.kind, chip.value});
            continue;
        }
        shown.append({QRectF(x, chip.top, chip.width, chip.height), chip.kind, chip.value});
        x += chip.width + chip.gap;
    }
    return x;
}

// The chips from x up to limit; when some do not fit, an overflow box of the
// given side ends the row at limit and the chips stop before it.
void layRowWithOverflow(const QList<RowChip> &chips, double x, double limit, double top, double side, int row,
                        QList<ZRTopBarHit> &hits, QList<ZRTopBarHit> &leftOut)
{
    // The first pass tries the full width, so no room is given to a box that turns out to be
    // unneeded. If something is left out, both lists are emptied and filled again with less room.
    // For limit 300 and side 20 the box covers 280 to 300 and the chips must end by 276.
    QList<ZRTopBarHit> shown;
    leftOut.clear();
    layRow(chips, x, limit, shown, leftOut);
    if (!leftOut.isEmpty()) {
        const QRectF box(limit - side, top, side, side);
        shown.clear();
        leftOut.clear();
        layRow(chips, x, box.left() - kOverflowGap, shown, leftOut);
        // The box carries its row number as the value, which activate() hands to
        // openOverflowMenu().
        shown.append({box, ZRTopBarHit::kOverflow, row});
    }
    hits += shown;
}

} // namespace

ZRChartTopBar::ZRChartTopBar(QWidget *parent)
    : QWidget(parent)
    , m_indicatorsIcon(topBarIcon(this, QStringLiteral("indicators.svg"), 16))
    , m_adjustArrow(topBarIcon(this, QStringLiteral("arrow_down_f.svg"), 8))
    , m_settingsIcon(topBarIcon(this, QStringLiteral("setting.svg"), 16))
    , m_sectionIcon(topBarIcon(this, QStringLiteral("icon_1d.svg"), 16))
    , m_sectionArrow(topBarIcon(this, kArrowDown, 8))
    , m_overflowIcons{topBarIcon(this, kArrowDown, kOverflowIconSize), topBarIcon(this, kArrowDown, kOverflowIconSize),
                      topBarIcon(this, kArrowDown, kOverflowIconSize)}
{
    // They stay hidden until a layout finds that their row overflows. Entries 0 and 1 belong to
    // rows one and two, entry 2 to the data row.
    for (ZRSvgWidget *icon : m_overflowIcons)
        icon->hide();
    // Text is both measured and painted with font(), so its size decides how many chips fit as
    // well as how they look.
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setFixedHeight(kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    recolourIcons();
    // A new language changes the caption widths, so a repaint alone would leave the texts in
    // rectangles of the old size.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { markDirty(); }, this);
}

ZRChartTopBar::~ZRChartTopBar() = default;

void ZRChartTopBar::setAdjustType(int adjust)
{
    if (adjust == m_adjustType)
        return;
    // The caption's width sets the drop-down's left edge, and with it the settings entry and the
    // room for indicator chips.
    m_adjustType = adjust;
    markDirty();
}

void ZRChartTopBar::setInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    markDirty();
}

// Indicator chips exist only while the list is expanded. The lists decide which of them are drawn
// as selected.
void ZRChartTopBar::setIndicators(const QList<int> &mainIndicators, const QList<int> &subIndicators)
{
    m_mainIndicators = mainIndicators;
    m_subIndicators = subIndicators;
    if (m_indicatorsExpanded)
        m_layoutDirty = true;
    update();
}

// Sets the state without emitting indicatorExpandedChanged; only a click on the toggle, in
// activate(), emits it. A slot can therefore call this without starting a loop.
void ZRChartTopBar::setIndicatorsExpanded(bool expanded)
{
    if (expanded == m_indicatorsExpanded)
        return;
    m_indicatorsExpanded = expanded;
    recolourIcons();
    markDirty();
}

void ZRChartTopBar::setMode(int mode)
{
    if (mode == m_mode)
        return;
    // The mode decides which indicator chips exist, how volume is named and whether the adjustment
    // drop-down takes up room, so the rectangles must be rebuilt.
    m_mode = mode;
    recolourIcons();
    markDirty();
}

void ZRChartTopBar::setUsMarket(bool us)
{
    if (us == m_usMarket)
        return;
    // US charts show the section's name and icon on the time-share tab and a wider tab with an
    // arrow; others show one fixed caption and icon.
    m_usMarket = us;
    updateSectionIcon();
    markDirty();
}

void ZRChartTopBar::setSection(int section)
{
    if (section == m_section)
        return;
    m_section = section;
    updateSectionIcon();
    markDirty();
}

void ZRChartTopBar::setNightSectionAvailable(bool available)
{
    // Needs no repaint, since the flag is read when the section menu is filled. A slot on
    // timeShareSectionMenuOpening can still set it in time for that menu.
    m_nightAvailable = available;
}

void ZRChartTopBar::setTimeShareVolumeShown(bool shown)
{
    if (shown == m_volumeShown)
        return;
    m_volumeShown = shown;
    // Only the selected look of the VOL chip changes, not its width, so the layout stays valid.
    update();
}

void ZRChartTopBar::setDataRow(const ZRChartDataRow &row)
{
    if (row == m_shownRow)
        return;
    // The data row has no entries in m_hits, so a change of its texts does not dirty the layout.
    // Its overflow icon is moved at once, and just the strip from y 68 to 92 is repainted.
    m_shownRow = row;
    placeDataRowOverflowIcon();
    update(0, kDataRowTop, width(), kDataRowHeight);
}

void ZRChartTopBar::ensureLayout()
{
    // A hidden bar gets its resize event only when shown: its width is checked too.
    if (m_layoutDirty || width() != m_layoutWidth)
        relayout();
}

// The reference follows m_hits, which a later relayout refills; do not keep elements or indexes
// across a call that may change the layout.
const QList<ZRTopBarHit> &ZRChartTopBar::hits()
{
    ensureLayout();
    return m_hits;
}

// Brings the layout up to date, then takes the first rectangle that holds the point. Where areas
// overlap, their order in m_hits therefore decides.
int ZRChartTopBar::hitAt(const QPointF &pos)
{
    const QList<ZRTopBarHit> &areas = hits();
    for (int i = 0; i < areas.size(); ++i) {
        if (areas[i].rect.contains(pos))
            return i;
    }
    return -1;
}

QString ZRChartTopBar::indicatorName(int type) const
{
    // The name depends on the mode, and so does the chip's width.
    if (EnZRIndicatorType(type) == EnZRIndicatorType::VOL)
        return m_mode != kKline ? QStringLiteral("VOL") : QStringLiteral("MAVOL");
    return zrIndicatorKey(EnZRIndicatorType(type));
}

bool ZRChartTopBar::isIndicatorOn(int type) const
{
    // Off the K-line chart, volume has its own flag and the indicator lists are not asked about
    // it.
    if (m_mode != kKline && type == int(EnZRIndicatorType::VOL))
        return m_volumeShown;
    return m_mainIndicators.contains(type) || m_subIndicators.contains(type);
}

QString ZRChartTopBar::adjustCaption() const
{
    if (m_adjustType == int(ZRAdjustType::Forward))
        return IZRLang::tr(kTextAdjustForward);
    if (m_adjustType == int(ZRAdjustType::Backward))
        return IZRLang::tr(kTextAdjustBackward);
    // An adjustment that is neither forward nor backward reads as none.
    return IZRLang::tr(kTextAdjustNone);
}

QString ZRChartTopBar::timeShareCaption() const
{
    return IZRLang::tr(m_usMarket ? sectionTextId(m_section) : kTextTimeShare);
}

// Defers the work: several setters called in a row cost one relayout, done by ensureLayout() at
// the next paint or hit test.
void ZRChartTopBar::markDirty()
{
    m_layoutDirty = true;
    update();
}

void ZRChartTopBar::recolourIcons()
{
    m_sectionIcon->setIconColorToken(m_mode == kOneDay ? QStringLiteral("ct-icon-h1") : QStringLiteral("ct-icon-h2"));
    m_indicatorsIcon->setIconColorToken(m_indicatorsExpanded ? QStringLiteral("ct-icon-highlight")
                                                             : QStringLiteral("ct-icon-h2"));
}

void ZRChartTopBar::updateSectionIcon()
{
    // Outside the US market the section is still stored but does not affect the icon.
    const QString name = m_usMarket ? sectionIconOf(m_section) : QStringLiteral("icon_1d.svg");
    if (name == m_sectionIcon->svgName())
        return;
    m_sectionIcon->setSvgName(name);
    recolourIcons();
}

QString ZRChartTopBar::sectionArrowIcon() const
{
    return m_sectionArrow->svgName();
}

QString ZRChartTopBar::sectionIconName() const
{
    return m_sectionIcon->svgName();
}

void ZRChartTopBar::relayout()
{
    // Cleared before the work, with the width recorded, so that ensureLayout() takes the layout as
    // current until a setter or a resize changes something.
    m_layoutDirty = false;
    m_layoutWidth = width();
    m_hits.clear();
    const double w = width();
    const QFontMetricsF fm(font());
    // The right edge for content. At width 600 it is 590; with a 40 px adjustment caption the
    // drop-down covers 530 to 590, settings 502 to 526, and chips must end by 492. Without the
    // drop-down, settings moves to 566 to 590 and the chip limit to 556.
    const double e = w - kRightGap;

    // Row 1: the indicators toggle, the adjustment drop-down, the chips between.
    placeIcon(m_indicatorsIcon, QRectF(10, 6, 16, 24));
    const double c = fm.horizontalAdvance(IZRLang::tr(kTextIndicators));
    // The caption starts at x 32, behind the icon. For a 40 px caption the toggle covers 6 to 76
    // and the chips start at 82.
    m_hits.append({QRectF(6, 4, c + 30, 28), ZRTopBarHit::kIndicatorsToggle, 0});
    double x = 32 + c + 10;
    // The indicator panel's entry: at the row's right end, left of the adjustment drop-down.
    double entryRight = e;
    m_adjustArrow->setVisible(m_mode == kKline);
    if (m_mode == kKline) {
        const double l = fm.horizontalAdvance(adjustCaption());
        const QRectF drop(e - l - 20, 4, l + 20, 28);
        m_hits.append({drop, ZRTopBarHit::kAdjustDropDown, 0});
        // Top 14 centres the 8 px arrow in a box 28 px high that starts at 4; the arrow ends about
        // 4 px before the box's right edge.
        m_adjustArrow->move(int(drop.right() - 12), 14);
        entryRight = drop.left() - 4;
    }
    const QRectF settings(entryRight - 24, 4, 24, 28);
    m_hits.append({settings, ZRTopBarHit::kSettings, 0});
    placeIcon(m_settingsIcon, settings);
    const double chipLimit = settings.left() - 10;

    // Emptied even when the list is collapsed, or entries from the last expanded layout would
    // remain.
    m_leftOut[0].clear();
    if (m_indicatorsExpanded) {
        // The time-share modes offer volume alone; the K-line mode offers the full chip list.
        const QList<int> types = m_mode != kKline ? QList<int>{int(EnZRIndicatorType::VOL)}
                                                  : QList<int>(std::begin(kTopBarKlineChips), std::end(kTopBarKlineChips));
        QList<RowChip> chips;
        for (const int type : types)
            chips.append({fm.horizontalAdvance(indicatorName(type)) + 12, 4, 8, 20, ZRTopBarHit::kIndicatorChip, type});
        layRowWithOverflow(chips, x, chipLimit, 8, kIndicatorOverflow, 1, m_hits, m_leftOut[0]);
    }

    // Row 2: the time-share tab, the five-day tab, the period chips.
    const double m = fm.horizontalAdvance(timeShareCaption());
    // Besides the caption there is room for the icon on the left and, for US charts, 12 px more on
    // the right for the arrow.
    const double o = m + 24 + (m_usMarket ? 20 : 8);
    // A narrow tab ends at x 64, a wide one starts at 10 and grows to the right. A 20 px caption
    // outside the US market gives width 52 and the span 12 to 64; a 30 px US caption gives width
    // 74 and the span 10 to 84.
    const QRectF tab(std::max(64 - o, 10.0), 40, o, 24);
    m_sectionIcon->move(int(tab.left() + 5), int(tab.top() + 4));
    m_sectionArrow->setVisible(m_usMarket);
    if (m_usMarket) {
        m_sectionArrow->move(int(tab.right() - 17), int(tab.top() + 8));
        // Added before the tab that surrounds it: hitAt() takes the first match, so in the other
        // order the tab would swallow clicks on the arrow.
        m_hits.append({QRectF(tab.right() - 21, tab.top(), 20, 24), ZRTopBarHit::kSectionArrow, 0});
    }
    m_hits.append({tab, ZRTopBarHit::kModeTab, kOneDay});
    // The five-day tab, 6 px more room, then the periods.
    QList<RowChip> chips{
        {fm.horizontalAdvance(IZRLang::tr(kTextFiveDays)) + 16, 10, 41, 22, ZRTopBarHit::kModeTab, kFiveDays}};
    for (const ZRKlineType period : kTopBarPeriods) {
        chips.append({fm.horizontalAdvance(IZRLang::tr(periodTextId(int(period)))) + 16, 4, 41, 22,
                      ZRTopBarHit::kPeriodChip, int(period)});
    }
    // The chips start at 72, or 8 px after a tab that reaches beyond 64: a tab ending at 84 moves
    // them to 92. The five-day tab is part of this row and can itself be left out.
    layRowWithOverflow(chips, std::max(72.0, tab.right() + 8), e, 41, kPeriodOverflow, 2, m_hits, m_leftOut[1]);
    for (const int row : {1, 2}) {
        ZRSvgWidget *icon = m_overflowIcons[size_t(row - 1)];
        // No box in m_hits means that the row fits or, for row one, that it is collapsed; the icon
        // is then hidden.
        const ZRTopBarHit *box = firstHitOf(ZRTopBarHit::kOverflow, row);
        if (box)
            placeIcon(icon, box->rect);
        icon->setVisible(box != nullptr);
    }
    placeDataRowOverflowIcon();

    // The old index referred to the previous m_hits. It is found again from the cursor's present
    // place, or the highlight could sit on a different chip until the mouse moves.
    m_hoverIndex = -1;
    if (underMouse()) {
        const QPointF cursor = mapFromGlobal(QCursor::pos());
        for (int i = 0; i < m_hits.size(); ++i) {
            if (m_hits[i].rect.contains(cursor)) {
                m_hoverIndex = i;
                break;
            }
        }
    }
}

// A negative value matches every value of the kind. It reads m_hits as it stands, without a
// layout, and the pointer is good only until m_hits changes.
const ZRTopBarHit *ZRChartTopBar::firstHitOf(int kind, int value) const
{
    for (const ZRTopBarHit &hit : m_hits) {
        if (hit.kind == kind && (value < 0 || hit.value == value))
            return &hit;
    }
    return nullptr;
}

// Counts the entries that end by the given x. The spacing here (start 80, 3 px between label and
// value, 10 px after) must match paintDataRow(), or the count and the painted texts drift apart.
int ZRChartTopBar::dataRowEntriesWithin(double right) const
{
    const QFontMetricsF fm(font());
    double x = 80;
    for (int i = 0; i < m_shownRow.size(); ++i) {
        const double a = fm.horizontalAdvance(m_shownRow[i].label);
        const double b = fm.horizontalAdvance(m_shownRow[i].value);
        // The first entry counts even if it is too wide, so a row with data is never blank. With
        // labels of 30 and values of 40, the first ends at 153 and the second would end at 236:
        // for a right edge of 230 the result is 1.
        if (i > 0 && x + a + 3 + b > right)
            return i;
        x += a + 3 + b + 10;
    }
    return int(m_shownRow.size());
}

QRectF ZRChartTopBar::dataRowOverflowRect() const
{
    const double right = width() - kRightGap;
    // A null rectangle is the sign, used by the callers, that nothing is left out.
    if (dataRowEntriesWithin(right) == m_shownRow.size())
        return {};
    return QRectF(right - kDataRowOverflow, kDataRowTop + (kDataRowHeight - kDataRowOverflow) / 2, kDataRowOverflow,
                  kDataRowOverflow);
}

// Works in two steps like layRowWithOverflow(): the full width decides whether a box is needed,
// and only then do the entries give up the box's 20 px and the 4 px gap.
int ZRChartTopBar::fittingDataRowEntries() const
{
    const QRectF box = dataRowOverflowRect();
    return box.isNull() ? int(m_shownRow.size()) : dataRowEntriesWithin(box.left() - kOverflowGap);
}

QString ZRChartTopBar::dataRowOverflowText() const
{
    QStringList lines;
    // Starts at the first entry that is not painted, so the painted entries and the tooltip
    // together give the whole row once.
    for (qsizetype i = fittingDataRowEntries(); i < m_shownRow.size(); ++i)
        lines.append(m_shownRow[i].label + QLatin1Char(' ') + m_shownRow[i].value);
    return lines.join(QLatin1Char('\n'));
}

void ZRChartTopBar::placeDataRowOverflowIcon()
{
    const QRectF box = dataRowOverflowRect();
    ZRSvgWidget *icon = m_overflowIcons[2];
    if (!box.isNull())
        placeIcon(icon, box);
    // isVisibleTo() tells whether the icon would show if the bar did; isVisible() would be false
    // for a hidden bar whatever the icon's own state. setVisible() is called only on a real
    // change.
    if (icon->isVisibleTo(this) == box.isNull())
        icon->setVisible(!box.isNull());
}

void ZRChartTopBar::paintEvent(QPaintEvent *)
{
    // Must come first: both m_hits and m_hoverIndex may be replaced here, and the loop below
    // relies on them matching.
    ensureLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QColor background = zrColorOf(QStringLiteral("ct-block-primary"));
    if (background.isValid())
        painter.fillRect(rect(), background);
    const QColor separator = zrColorOf(QStringLiteral("ct-line-list"));
    if (separator.isValid()) {
        painter.setPen(QPen(separator, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // At y 35.5 a 1 px line covers exactly the pixel row 35, the last one above row two; on a
        // whole number, antialiasing would spread it over two rows.
        painter.drawLine(QPointF(0, kRowTwoTop - 0.5), QPointF(width(), kRowTwoTop - 0.5));
    }
    for (int i = 0; i < m_hits.size(); ++i)
        paintHit(painter, m_hits[i], i == m_hoverIndex);
    paintDataRow(painter);
}

// Chips and tabs set the caption, radius and selected state in the switch and share the drawing
// after it; the toggle, the drop-down and the overflow box draw themselves and return.
void ZRChartTopBar::paintHit(QPainter &painter, const ZRTopBarHit &hit, bool hovered) const
{
    const QFontMetricsF fm(font());
    bool chip = false;
    bool selected = false;
    double radius = 4;
    QString caption;
    QRectF textRect = hit.rect;
    switch (hit.kind) {
    case ZRTopBarHit::kIndicatorChip:
        chip = true;
        selected = isIndicatorOn(hit.value);
        caption = indicatorName(hit.value);
        break;
    case ZRTopBarHit::kModeTab:
        chip = true;
        selected = m_mode == hit.value;
        if (hit.value == kOneDay) {
            radius = 2;
            caption = timeShareCaption();
            // The caption begins 23 px in, clear of the 16 px icon placed at 5. Centring it in the
            // whole tab would run it into the icon.
            textRect = QRectF(hit.rect.left() + 23, hit.rect.top(), fm.horizontalAdvance(caption), hit.rect.height());
        } else {
            caption = IZRLang::tr(kTextFiveDays);
        }
        break;
    case ZRTopBarHit::kPeriodChip:
        chip = true;
        // The interval is kept while a time-share mode is shown, but no period chip is marked
        // then.
        selected = m_mode == kKline && m_interval == hit.value;
        caption = IZRLang::tr(periodTextId(hit.value));
        break;
    case ZRTopBarHit::kIndicatorsToggle:
        setPenToken(painter, m_indicatorsExpanded ? QStringLiteral("ct-text-highlight") : QStringLiteral("ct-text-h2"));
        painter.drawText(QRectF(hit.rect.left() + 26, hit.rect.top(), hit.rect.width() - 26, hit.rect.height()),
                         Qt::AlignCenter, IZRLang::tr(kTextIndicators));
        return;
    case ZRTopBarHit::kAdjustDropDown:
        setPenToken(painter, QStringLiteral("ct-text-h2"));
        // relayout() made the box 20 px wider than the caption, so this area is just the caption's
        // width and leaves the right end to the arrow.
        painter.drawText(QRectF(hit.rect.left() + 4, hit.rect.top(), hit.rect.width() - 20, hit.rect.height()),
                         Qt::AlignCenter, adjustCaption());
        return;
    case ZRTopBarHit::kOverflow:
        paintOverflowBox(painter, hit.rect, hovered);
        return;
    // Settings and the section arrow get here: their look comes from child icons, and they have no
    // hover fill.
    default:
        return;
    }
    if (!chip)
        return;
    if (hovered)
        paintHoverFill(painter, hit.rect, radius);
    if (selected) {
        const QColor outline = zrColorOf(QStringLiteral("ct-line-selected"));
        if (outline.isValid()) {
            painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(Qt::NoBrush);
            // Moved in by half a pixel so that the 1 px outline falls on whole pixels inside the
            // chip.
            painter.drawRoundedRect(hit.rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
    }
    setPenToken(painter, selected ? QStringLiteral("ct-text-h1") : QStringLiteral("ct-text-h2"));
    painter.drawText(textRect, Qt::AlignCenter, caption);
}

// The filter chips' trailing box: a thin outline, the arrow a child icon.
void ZRChartTopBar::paintOverflowBox(QPainter &painter, const QRectF &box, bool hovered) const
{
    if (hovered)
        paintHoverFill(painter, box, 4);
    const QColor outline = zrColorOf(QStringLiteral("ct-line-separator"));
    if (outline.isValid()) {
        // Opacity is painter state: without the restore, the chips and texts drawn afterwards
        // would be faded too.
        painter.save();
        painter.setOpacity(0.8);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
        painter.restore();
    }
}

void ZRChartTopBar::paintDataRow(QPainter &painter) const
{
    if (m_shownRow.isEmpty())
        return;
    // This box is not in m_hits, so m_hoverIndex cannot refer to it and it is drawn without a
    // hover fill.
    if (const QRectF box = dataRowOverflowRect(); !box.isNull())
        paintOverflowBox(painter, box, false);
    const QFontMetricsF fm(font());
    // drawText() at a point takes the baseline, not the top. A font of height 16 and ascent 12
    // gives 4 + 68 + 12 = 84.
    const double baseline = (kDataRowHeight - fm.height()) / 2.0 + kDataRowTop + fm.ascent();
    const QColor caption = zrColorOf(QStringLiteral("ct-text-h2"));
    const int count = fittingDataRowEntries();
    double x = 80;
    for (int i = 0; i < count; ++i) {
        const ZRChartDataSeg &seg = m_shownRow[i];
        const double a = fm.horizontalAdvance(seg.label);
        const double b = fm.horizontalAdvance(seg.value);
        painter.setPen(caption);
        painter.drawText(QPointF(x, baseline), seg.label);
        const QColor value = zrColorOf(seg.colorToken);
        // A value whose colour token gives no colour is drawn like its label.
        painter.setPen(value.isValid() ? value : caption);
        painter.drawText(QPointF(x + a + 3, baseline), seg.value);
        x += a + 3 + b + 10;
    }
}

QList<ZRMenuPopup::Item> ZRChartTopBar::adjustMenuItems() const
{
    QList<ZRMenuPopup::Item> items;
    const std::pair<ZRAdjustType, unsigned int> rows[] = {{ZRAdjustType::Forward, kTextAdjustForward},
                                                          {ZRAdjustType::Backward, kTextAdjustBackward},
                                                          {ZRAdjustType::None, kTextAdjustNone}};
    for (const auto &[type, text] : rows) {
        ZRMenuPopup::Item item;
        item.text = IZRLang::tr(text);
        item.leading = ZRMenuRow::kRadio;
        item.checked = int(type) == m_adjustType;
        // The item carries the enum value as a number; openAdjustMenu() casts it back for the
        // signal.
        item.data = int(type);
        items.append(item);
    }
    return items;
}

QList<ZRMenuPopup::Item> ZRChartTopBar::sectionMenuItems() const
{
    QList<ZRMenuPopup::Item> items;
    // The order shown in the menu, which differs from the numeric order. Section 3 is skipped
    // while the night section is unavailable; if it is the current one, no item is checked.
    for (const int section : {1, 0, 2, 3, 4}) {
        if (section == 3 && !m_nightAvailable)
            continue;
        ZRMenuPopup::Item item;
        item.text = IZRLang::tr(sectionTextId(section));
        item.leading = ZRMenuRow::kRadio;
        item.iconName = sectionIconOf(section);
        item.checked = section == m_section;
        item.data = section;
        items.append(item);
    }
    return items;
}

// Turns the chips left out of row 1 or 2 into menu items: check marks for indicators, where
// several can be on, and radio marks for the tab and periods, where one is. Another row number
// gives an empty list.
QList<ZRMenuPopup::Item> ZRChartTopBar::overflowMenuItems(int row) const
{
    QList<ZRMenuPopup::Item> items;
    if (row < 1 || row > 2)
        return items;
    const QList<ZRTopBarHit> &leftOut = m_leftOut[size_t(row - 1)];
    for (int i = 0; i < leftOut.size(); ++i) {
        const ZRTopBarHit &hit = leftOut[i];
        ZRMenuPopup::Item item;
        if (hit.kind == ZRTopBarHit::kIndicatorChip) {
            item.text = indicatorName(hit.value);
            item.leading = ZRMenuRow::kCheck;
            item.checked = isIndicatorOn(hit.value);
        } else {
            // The one-day tab is put straight into m_hits and cannot be left out, so a mode tab
            // found here is the five-day one.
            item.text = hit.kind == ZRTopBarHit::kModeTab ? IZRLang::tr(kTextFiveDays) : IZRLang::tr(periodTextId(hit.value));
            item.leading = ZRMenuRow::kRadio;
            item.checked = hit.kind == ZRTopBarHit::kModeTab ? m_mode == hit.value
                                                             : m_mode == kKline && m_interval == hit.value;
        }
        // The position in the left-out list, not the chip's value, since indicators, the tab and
        // periods each have their own numbers.
        item.data = i;
        items.append(item);
    }
    return items;
}

void ZRChartTopBar::openOverflowMenu(int row)
{
    const ZRTopBarHit *box = firstHitOf(ZRTopBarHit::kOverflow, row);
    if (!box || row < 1 || row > 2)
        return;
    auto *menu = new ZRMenuPopup(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::selectCaliber());
    // The chips as they were when the menu opened.
    connect(menu, &ZRMenuPopup::itemChosen, this, [this, leftOut = m_leftOut[size_t(row - 1)]](const QVariant &data) {
        // The index fits the captured list even if a relayout has refilled m_leftOut while the
        // menu was open.
        const int i = data.toInt();
        if (i >= 0 && i < leftOut.size())
            activate(leftOut[i]);
    });
    const QRect anchor = box->rect.toAlignedRect();
    menu->popupUnder(QRect(mapToGlobal(anchor.topLeft()), anchor.size()), overflowMenuItems(row), ZRMenuPopup::kRight,
                     4);
}

// Serves both a press on the box and a tooltip event. Without a box it takes down a tip that may
// still be showing.
void ZRChartTopBar::showDataRowOverflow(const QPoint &globalPos, const QRect &area)
{
    if (dataRowOverflowRect().isNull())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, zrPlainToolTip(dataRowOverflowText()), this, area);
}

void ZRChartTopBar::openAdjustMenu()
{
    auto *menu = new ZRMenuPopup(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::selectCaliber());
    // Choosing an item only asks for the change; the caption keeps the old adjustment until
    // setAdjustType() is called.
    connect(menu, &ZRMenuPopup::itemChosen, this,
            [this](const QVariant &data) { Q_EMIT adjustRequested(ZRAdjustType(data.toInt())); });
    const ZRTopBarHit *hit = firstHitOf(ZRTopBarHit::kAdjustDropDown);
    const QRect anchor = hit ? hit->rect.toAlignedRect() : rect();
    menu->popupUnder(QRect(mapToGlobal(anchor.topLeft()), anchor.size()), adjustMenuItems(), ZRMenuPopup::kLeft, 4);
}

void ZRChartTopBar::openSectionMenu()
{
    // Emitted before anything else is read: a directly connected slot may change the section or
    // night flag, which the menu items must reflect, or cause a relayout, which would invalidate a
    // hit pointer fetched earlier.
    Q_EMIT timeShareSectionMenuOpening();
    const ZRTopBarHit *hit = firstHitOf(ZRTopBarHit::kModeTab, kOneDay);
    if (!hit)
        hit = firstHitOf(ZRTopBarHit::kSectionArrow);
    const QRect anchor = hit ? hit->rect.toAlignedRect() : rect();
    auto *menu = new ZRMenuPopup(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::cardCaliber());
    connect(menu, &ZRMenuPopup::itemChosen, this,
            [this](const QVariant &data) { Q_EMIT timeShareSectionRequested(ZRMinutePeriod(data.toInt())); });
    m_sectionArrow->setSvgName(kArrowUp);
    // The menu deletes itself on closing, so this also restores the arrow when nothing was chosen.
    // With the arrow as context, the connection ends if the arrow is destroyed before the menu.
    connect(menu, &QObject::destroyed, m_sectionArrow, [arrow = m_sectionArrow] { arrow->setSvgName(kArrowDown); });
    menu->popupUnder(QRect(mapToGlobal(anchor.topLeft()), anchor.size()), sectionMenuItems(), ZRMenuPopup::kLeft, 4);
}

// Handles a hit from the bar and one chosen in an overflow menu alike, so it may use kind and
// value but not the rectangle, which is empty for the latter.
void ZRChartTopBar::activate(const ZRTopBarHit &hit)
{
    switch (hit.kind) {
    case ZRTopBarHit::kIndicatorsToggle:
        // The one choice the bar applies by itself. The new state is stored before the signal, so
        // a slot that passes it back to setIndicatorsExpanded() returns at once.
        m_indicatorsExpanded = !m_indicatorsExpanded;
        recolourIcons();
        markDirty();
        Q_EMIT indicatorExpandedChanged(m_indicatorsExpanded);
        break;
    case ZRTopBarHit::kIndicatorChip:
        // Asks for the opposite of the state now shown; the chip changes when the owner calls
        // setIndicators() or setTimeShareVolumeShown().
        Q_EMIT indicatorToggleRequested(EnZRIndicatorType(hit.value), !isIndicatorOn(hit.value));
        break;
    case ZRTopBarHit::kAdjustDropDown:
        openAdjustMenu();
        break;
    case ZRTopBarHit::kSettings:
        Q_EMIT settingsRequested();
        break;
    case ZRTopBarHit::kModeTab:
        Q_EMIT timeShareRequested(EnMode(hit.value));
        break;
    case ZRTopBarHit::kSectionArrow:
        openSectionMenu();
        break;
    case ZRTopBarHit::kPeriodChip:
        Q_EMIT intervalRequested(ZRKlineType(hit.value));
        break;
    case ZRTopBarHit::kOverflow:
        openOverflowMenu(hit.value);
        break;
    default:
        break;
    }
}

void ZRChartTopBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = hitAt(event->position());
        if (index >= 0) {
            // Passes a copy: a slot run by activate() can set off a relayout that clears m_hits,
            // and a reference into it would dangle.
            activate(ZRTopBarHit(m_hits[index]));
        } else if (const QRectF box = dataRowOverflowRect(); box.contains(event->position())) {
            // With an empty area the tip is tied to no region; the hover path in event() passes
            // the box, so Qt hides that tip once the cursor leaves it.
            showDataRowOverflow(mapToGlobal(box.bottomLeft().toPoint()), QRect());
        }
    }
    QWidget::mousePressEvent(event);
}

bool ZRChartTopBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // A null box contains no point, so a data row that fits falls through to hiding the tip.
        if (const QRectF box = dataRowOverflowRect(); box.contains(help->pos()))
            showDataRowOverflow(help->globalPos(), box.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ZRChartTopBar::mouseMoveEvent(QMouseEvent *event)
{
    const int index = hitAt(event->position());
    // Compared only after hitAt(), which may relayout and set m_hoverIndex itself. Repainting on a
    // change alone spares a paint for every mouse move within one chip.
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ZRChartTopBar::leaveEvent(QEvent *event)
{
    if (m_hoverIndex >= 0) {
        m_hoverIndex = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void ZRChartTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The right-aligned entries and the number of chips that fit both depend on the width.
    markDirty();
}

void ZRChartTopBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Bar colours are looked up during painting, so a repaint is enough to pick up new ones and
    // the rectangles can stay.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}
