/*
 * Edits a draft from-to pair of dates in a popup window and announces the finished range. openFor
 * copies the given dates into the draft and into a second pair that a reset goes back to, then
 * places and shows the window, so the mode has to be set before it. Typed digits collect in
 * m_typed and reach the draft through pickDate once eight of them give a selectable date; pickDate
 * then either moves on to the other field or ends in tryCommit. The input row caches its texts and
 * refreshes them on draftChanged, so code that changes the draft, the typed digits or the active
 * field while the popup stays open must emit that signal; repaintParts alone would redraw the old
 * texts.
 */
#include "ZRStdUI/StdUI/ZRDateRangePopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRDateRangeCalendarPanel.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZROverlayShadow.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kCalendarW = 240;
constexpr int kCalendarH = 276;
constexpr int kInputRowH = 39;
// Two calendars with a one-pixel divider between them: 240 + 1 + 240.
constexpr int kRangeCardW = 481;
// The input row above one calendar height: 39 + 276.
constexpr int kRangeCardH = 315;
constexpr int kDefaultGap = 4;
// The digits of a full yyyyMMdd date.
constexpr int kMaxTyped = 8;

// Months are kept as the date of their first day, so that two of them compare like plain dates. An
// invalid date stays invalid.
QDate firstOfMonth(const QDate &d)
{
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QString withSlashes(const QString &digits)
{
    QString out = digits;
    // The later slash goes in first, so that it does not shift the earlier position: 20240315
    // becomes 202403/15 and then 2024/03/15. Partly typed text works too: 20240 gives 2024/0, and
    // four digits get no slash yet.
    if (out.size() > 6)
        out.insert(6, QLatin1Char('/'));
    if (out.size() > 4)
        out.insert(4, QLatin1Char('/'));
    return out;
}

} // namespace

// The card: a rounded plate behind the input row and the calendars.
class ZRDateRangePopup::Panel : public QWidget
{
public:
    Panel(ZRDateRangePopup *popup, QWidget *parent)
        : QWidget(parent)
        , m_popup(popup)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = zrColorOf(QStringLiteral("ct-block-prominent"));
        // Without a valid fill colour nothing is painted, neither outline nor divider.
        if (!fill.isValid())
            return;
        const QColor line = zrColorOf(QStringLiteral("ct-line-menu"));
        // The half-pixel inset puts the centre of the one-pixel pen on pixel centres, which keeps
        // the antialiased line sharp and inside the widget.
        zrcomposition::paintPanelOutline(painter, this, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4,
                                         line.isValid() ? QPen(line, 1) : QPen(Qt::NoPen), fill);
        if (m_popup->rangeMode()) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            // The divider fills column 240, which neither calendar covers. It runs from row 39 to
            // row 313 and so leaves the card's last row, 314, to the outline.
            painter.fillRect(QRect(kCalendarW, kInputRowH, 1, 275), zrColorOf(QStringLiteral("ct-line-separator")));
        }
    }

private:
    ZRDateRangePopup *m_popup;
};

// The row above the calendars: labelled from and to fields and the reset link.
// Its texts and rectangles are laid out again only after the draft, the size
// or the language changed, not on every paint or mouse move.
class ZRDateRangePopup::InputRow : public QWidget
{
public:
    InputRow(ZRDateRangePopup *popup, QWidget *parent)
        : QWidget(parent)
        , m_popup(popup)
    {
        // Without tracking, move events would arrive only while a button is held, and the cursor
        // would not change on hover.
        setMouseTracking(true);
        IZRMessageDispatch::bind(
            kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { invalidateLayout(); }, this);
    }

    // The field texts or the language changed.
    void invalidateLayout()
    {
        // Only marks the layout as stale; the next paint or mouse event rebuilds it, so several
        // changes in a row cost one layout.
        m_laidOut = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        ensureLayout();
        QPainter painter(this);
        painter.setFont(rowFont());
        painter.fillRect(QRect(0, height() - 1, width(), 1), zrColorOf(QStringLiteral("ct-line-modules")));
        for (int j = 0; j < 2; ++j) {
            const Field &f = m_fields[size_t(j)];
            painter.setPen(zrColorOf(QStringLiteral("ct-text-h2")));
            painter.drawText(f.label, Qt::AlignLeft | Qt::AlignVCenter, f.labelText);
            // Eight typed digits that give no selectable date are shown in the same dim colour as
            // the placeholder.
            const bool dim = f.placeholder || m_popup->fieldInvalid(j);
            painter.setPen(zrColorOf(dim ? QStringLiteral("ct-text-h3") : QStringLiteral("ct-text-h1")));
            painter.drawText(f.value, Qt::AlignLeft | Qt::AlignVCenter, f.valueText);
            // Row 38 is the last of the 39-pixel row, where the separator was drawn above, so the
            // mark of the active field must be painted after it.
            if (j == m_popup->activeField())
                painter.fillRect(QRect(f.value.left(), 38, f.value.width(), 1), zrColorOf(QStringLiteral("ct-icon-h1")));
        }
        if (m_popup->m_clearable) {
            // The link stays visible but faded while a reset would change nothing; overEnabledLink
            // ignores it in that state.
            painter.setOpacity(m_popup->resetEnabled() ? 1.0 : 0.4);
            painter.setPen(zrColorOf(QStringLiteral("ct-text-link")));
            painter.drawText(m_link, Qt::AlignLeft | Qt::AlignVCenter, m_linkText);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The hit rectangles may be stale if the draft changed since the last paint, so they are
        // brought up to date before testing.
        ensureLayout();
        const QPoint p = event->position().toPoint();
        const bool hand = m_fields[0].hit.contains(p) || m_fields[1].hit.contains(p) || overEnabledLink(p);
        setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        ensureLayout();
        const QPoint p = event->position().toPoint();
        // The link is tested first and therefore wins where a long field text reaches under it.
        if (overEnabledLink(p)) {
            m_popup->resetDraft();
            return;
        }
        for (int j = 0; j < 2; ++j) {
            if (m_fields[size_t(j)].hit.contains(p)) {
                m_popup->setActiveField(j);
                return;
            }
        }
    }

private:
    // One field as laid out: index 0 is from, index 1 is to. The hit rectangle joins label and
    // value and spans the full row height, so that clicks above or below the text count too.
    struct Field
    {
        QString labelText;
        QString valueText;
        bool placeholder = false;
        QRect label;
        QRect value;
        QRect hit;
    };

    static QFont rowFont()
    {
        QFont f(QStringLiteral("Microsoft YaHei"));
        f.setPixelSize(14);
        f.setWeight(QFont::Normal);
        return f;
    }

    bool overEnabledLink(const QPoint &p) const
    {
        return m_popup->m_clearable && m_popup->resetEnabled() && m_link.contains(p);
    }

    void ensureLayout()
    {
        // The size is compared as well, because the link is aligned to the right edge and the hit
        // areas use the height.
        if (m_laidOut && m_laidOutSize == size())
            return;
        layoutRow();
        m_laidOut = true;
        m_laidOutSize = size();
    }

    void layoutRow()
    {
        const QFontMetrics fm(rowFont());
        // Fields are placed from left to right. With a first label 30 pixels wide and a short
        // value, the value starts at 12 + 30 = 42, takes the minimum of 83, and the second field
        // starts at 42 + 83 + 16 = 141.
        int x = 12;
        for (int j = 0; j < 2; ++j) {
            Field &f = m_fields[size_t(j)];
            f.labelText = IZRLang::tr(70007 + unsigned(j));
            f.valueText = m_popup->fieldText(j);
            // Recorded before the empty text is replaced by the placeholder, since afterwards the
            // two cases look alike.
            f.placeholder = f.valueText.isEmpty();
            if (f.placeholder)
                f.valueText = IZRLang::tr(70009);
            const int labelW = fm.horizontalAdvance(f.labelText);
            // The minimum width keeps the second field from moving while a short text is being
            // typed into the first.
            const int valueW = std::max(83, fm.horizontalAdvance(f.valueText));
            f.label = QRect(x, 10, labelW, 20);
            f.value = QRect(x + labelW, 10, valueW, 20);
            f.hit = f.label.united(f.value);
            f.hit.setTop(0);
            f.hit.setBottom(height() - 1);
            x += labelW + valueW + 16;
        }
        m_linkText = IZRLang::tr(70010);
        const int linkW = fm.horizontalAdvance(m_linkText);
        m_link = QRect(width() - linkW - 12, 10, linkW, 20);
    }

    ZRDateRangePopup *m_popup;
    std::array<Field, 2> m_fields;
    QString m_linkText;
    QRect m_link;
    bool m_laidOut = false;
    QSize m_laidOutSize;
};

ZRDateRangePopup::ZRDateRangePopup(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setFocusPolicy(Qt::StrongFocus);
    m_card = new Panel(this, this);
    // Without a compositor: an opaque window without the shadow's margin,
    // which would reach the screen black.
    if (zrcomposition::useTranslucentBackground(this)) {
        zroverlay::attachLightModelShadow(m_card, QStringLiteral("ct-shadow-soft"), 16, 4, QColor());
    } else {
        // The members start with the shadow's margins; setting them to zero makes the window
        // exactly as large as the card. This must happen before relayoutParts below.
        m_marginH = 0;
        m_marginTop = 0;
    }
    m_inputRow = new InputRow(this, m_card);
    connect(this, &ZRDateRangePopup::draftChanged, m_inputRow, [this] { m_inputRow->invalidateLayout(); });
    m_panels[0] = new CalendarPanel(this, 0, m_card);
    m_panels[1] = new CalendarPanel(this, 1, m_card);
    m_leftMonth = firstOfMonth(QDate::currentDate());
    relayoutParts();
}

ZRDateRangePopup::~ZRDateRangePopup() = default;

QSize ZRDateRangePopup::cardSize() const
{
    return m_rangeMode ? QSize(kRangeCardW, kRangeCardH) : QSize(kCalendarW, kCalendarH);
}

// Sizes the window to the card plus its margins, with the side margin used at the bottom as well.
// In range mode with a shadow that is 481 + 2 * 40 = 561 by 315 + 8 + 40 = 363. It needs the card,
// the input row and both panels to exist.
void ZRDateRangePopup::relayoutParts()
{
    const QSize card = cardSize();
    m_card->setGeometry(m_marginH, m_marginTop, card.width(), card.height());
    setFixedSize(card.width() + 2 * m_marginH, card.height() + m_marginTop + m_marginH);
    if (m_rangeMode) {
        m_inputRow->setGeometry(0, 0, kRangeCardW, kInputRowH);
        m_inputRow->show();
        m_panels[0]->setGeometry(0, kInputRowH, kCalendarW, kCalendarH);
        m_panels[1]->setGeometry(kCalendarW + 1, kInputRowH, kCalendarW, kCalendarH);
        m_panels[1]->show();
    } else {
        m_inputRow->hide();
        m_panels[0]->setGeometry(0, 0, kCalendarW, kCalendarH);
        m_panels[1]->hide();
    }
    for (CalendarPanel *p : m_panels)
        p->syncNavIcons();
}

// Chooses the months to show. A range from March to June shows March and June; one within March
// shows March and April. With only a to date in June, range mode shows May and June. With no date
// the left month is the current one.
void ZRDateRangePopup::computeMonths(const QDate &from, const QDate &to)
{
    if (from.isValid())
        m_leftMonth = firstOfMonth(from);
    else if (!to.isValid())
        m_leftMonth = firstOfMonth(QDate::currentDate());
    else
        m_leftMonth = m_rangeMode ? firstOfMonth(to).addMonths(-1) : firstOfMonth(to);
    m_rightMonth = QDate();
    if (m_rangeMode && m_leftMonth.isValid()) {
        // Reads the draft and not the argument, so callers must set m_draftTo first. A month not
        // later than the left one is replaced by the following month, which keeps the two panels
        // in order.
        const QDate m = firstOfMonth(m_draftTo);
        m_rightMonth = (m.isValid() && m > m_leftMonth) ? m : m_leftMonth.addMonths(1);
    }
}

void ZRDateRangePopup::openFor(const QRect &anchor, const QDate &from, const QDate &to, int focusField,
                               bool alignRight, int offset)
{
    m_draftFrom = from;
    // Single mode ignores the to argument and keeps both ends equal.
    m_draftTo = m_rangeMode ? to : from;
    // Taken from the draft, not from the arguments, so that resetEnabled starts out false in both
    // modes.
    m_initialFrom = m_draftFrom;
    m_initialTo = m_draftTo;
    m_typed = {};
    m_hoverDate = QDate();
    m_toPickedFirst = false;
    if (m_rangeMode) {
        m_activeField = std::clamp(focusField, 0, 1);
        // If from is already known and to is missing, editing continues with to, even when the
        // from field was asked for.
        if (m_activeField == 0 && from.isValid() && !to.isValid())
            m_activeField = 1;
    } else {
        m_activeField = 0;
    }
    computeMonths(m_draftFrom, m_draftTo);
    for (CalendarPanel *p : m_panels)
        p->resetView();
    relayoutParts();

    const QSize card = cardSize();
    // QRect::right() is the last column inside the rectangle, hence the + 1 to line up the right
    // edges.
    int x = alignRight ? anchor.right() + 1 - card.width() : anchor.left();
    const int gap = offset < 0 ? kDefaultGap : offset;
    // An anchor with top 100 and height 28 has bottom 127; a gap of 4 gives y = 132 and leaves
    // rows 128 to 131 free.
    int y = anchor.bottom() + gap + 1;
    QRect avail = zrPopupArea(parentWidget(), anchor.center(), card);
    if (avail.isEmpty()) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            avail = screen->availableGeometry();
    }
    if (!avail.isEmpty()) {
        // The right side is the card's last row if placed below. If it does not fit, the card goes
        // above the anchor with the same gap, and is then held at the top of the area: for the
        // anchor above and a 276-pixel card, 100 - 4 - 276 = -180 becomes the area's top.
        if (avail.bottom() < anchor.bottom() + gap + card.height())
            y = anchor.top() - gap - card.height();
        // The left bound is applied last, so a card wider than the area keeps its left side
        // visible.
        x = std::max(avail.left(), std::min(x, avail.right() - card.width() + 1));
        y = std::max(y, avail.top());
    }
    // The position was worked out for the card, while the window begins one margin further left
    // and up.
    move(x - m_marginH, y - m_marginTop);
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
    repaintParts();
    Q_EMIT draftChanged();
}

// Changes the geometry only. Draft, months and active field keep their values until the next
// openFor.
void ZRDateRangePopup::setRangeMode(bool range)
{
    if (m_rangeMode == range)
        return;
    m_rangeMode = range;
    relayoutParts();
}

bool ZRDateRangePopup::rangeMode() const { return m_rangeMode; }

void ZRDateRangePopup::setClearable(bool clearable)
{
    m_clearable = clearable;
    m_inputRow->update();
}

void ZRDateRangePopup::setDateLimits(const QDate &minimum, const QDate &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    repaintParts();
}

int ZRDateRangePopup::activeField() const { return m_activeField; }

// Digits typed into the field being left are kept and show up again there. Single mode has just
// field 0, so the call does nothing then.
void ZRDateRangePopup::setActiveField(int field)
{
    if (!m_rangeMode || field < 0 || field > 1 || field == m_activeField)
        return;
    m_activeField = field;
    m_hoverDate = QDate();
    repaintParts();
    Q_EMIT draftChanged();
}

QDate ZRDateRangePopup::draftFrom() const { return m_draftFrom; }
QDate ZRDateRangePopup::draftTo() const { return m_draftTo; }
QDate ZRDateRangePopup::leftMonth() const { return m_leftMonth; }
QDate ZRDateRangePopup::rightMonth() const { return m_rightMonth; }
QDate ZRDateRangePopup::hoverDate() const { return m_hoverDate; }

QString ZRDateRangePopup::fieldText(int field) const
{
    if (field < 0 || field > 1)
        return {};
    const QString &typed = m_typed[size_t(field)];
    // Typed digits take precedence over the draft date, so pickDate has to clear them for the new
    // date to appear.
    if (!typed.isEmpty())
        return withSlashes(typed);
    const QDate d = field == 0 ? m_draftFrom : m_draftTo;
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

bool ZRDateRangePopup::fieldInvalid(int field) const
{
    if (field < 0 || field > 1)
        return false;
    const QString &typed = m_typed[size_t(field)];
    // Fewer than eight digits count as unfinished, not as invalid.
    return typed.size() == kMaxTyped && !isSelectable(parseTypedDate(typed));
}

// Both limits are inclusive, and an invalid limit leaves that side open.
bool ZRDateRangePopup::isSelectable(const QDate &date) const
{
    return date.isValid() && (!m_minimum.isValid() || date >= m_minimum)
           && (!m_maximum.isValid() || date <= m_maximum);
}

bool ZRDateRangePopup::resetEnabled() const
{
    const bool dirty = m_draftFrom != m_initialFrom || m_draftTo != m_initialTo;
    return dirty && (m_draftFrom.isValid() || (m_rangeMode && m_draftTo.isValid()));
}

ZRDateRangePopup::CalendarPanel *ZRDateRangePopup::calendarPanel(int index) const
{
    return index == 0 || index == 1 ? m_panels[size_t(index)] : nullptr;
}

QWidget *ZRDateRangePopup::card() const { return m_card; }
QWidget *ZRDateRangePopup::inputRow() const { return m_inputRow; }

// m_rightMonth is invalid in single mode; the month after the left one stands in for it.
QDate ZRDateRangePopup::rightPanelMonth() const
{
    return m_rightMonth.isValid() ? m_rightMonth : m_leftMonth.addMonths(1);
}

// Puts a date into the draft and decides what follows: commit and close, or stay open for the
// other end. Dates that cannot be selected are ignored without a signal.
void ZRDateRangePopup::pickDate(int field, const QDate &date)
{
    if (!isSelectable(date))
        return;
    if (field < 0 || field > 1)
        return;
    m_typed[size_t(field)].clear();
    if (!m_rangeMode) {
        m_draftFrom = m_draftTo = date;
        // Here and at the other two calls below the range is complete and in order, so tryCommit
        // hides the popup. hideEvent then refreshes the input row, which is why these paths return
        // without draftChanged.
        tryCommit();
        return;
    }
    if (field == 0) {
        m_draftFrom = date;
        // A to date before the new from is dropped: with 10 to 20 March, picking the 25th leaves
        // from = 25 and no to. Picking the 5th keeps the 20th, but still moves on to the to field
        // instead of committing.
        if (m_draftTo.isValid() && m_draftTo < date)
            m_draftTo = QDate();
        // When to was picked while from was empty, this from date completes the range.
        if (m_draftTo.isValid() && m_toPickedFirst) {
            tryCommit();
            return;
        }
        m_activeField = 1;
    } else if (!m_draftFrom.isValid()) {
        m_draftTo = date;
        m_toPickedFirst = true;
        m_activeField = 0;
    } else if (date >= m_draftFrom) {
        m_draftTo = date;
        tryCommit();
        return;
    } else {
        // A date before from, picked for to, becomes the new from, and to stays the active field.
        // An existing to date remains valid, as it lies after the old from.
        m_draftFrom = date;
    }

    const QDate m = firstOfMonth(date);
    // The view moves only if the date's month is not already shown: with March and April visible,
    // a date in April changes neither panel.
    if (m != m_leftMonth && !(m_rangeMode && m == rightPanelMonth())) {
        if (m_rangeMode && field == 1)
            m_rightMonth = m;
        else
            m_leftMonth = m;
    }
    // Keeps the right month after the left. If the left moves to May while the right shows April,
    // the right becomes June.
    if (m_rangeMode && m_rightMonth.isValid() && m_rightMonth <= m_leftMonth)
        m_rightMonth = m_leftMonth.addMonths(1);
    m_hoverDate = QDate();
    repaintParts();
    Q_EMIT draftChanged();
}

// Incomplete or reversed ranges leave the popup open and emit nothing.
void ZRDateRangePopup::tryCommit()
{
    // Copied before hide(), because hide() emits closed and a connected slot could change the
    // draft before committed is sent.
    const QDate from = m_draftFrom;
    const QDate to = m_rangeMode ? m_draftTo : m_draftFrom;
    if (!from.isValid() || !to.isValid() || from > to)
        return;
    hide();
    Q_EMIT committed(from, to);
}

void ZRDateRangePopup::resetDraft()
{
    m_draftFrom = m_initialFrom;
    m_draftTo = m_initialTo;
    m_typed = {};
    m_hoverDate = QDate();
    m_toPickedFirst = false;
    m_activeField = 0;
    // Needs the draft restored first, since computeMonths reads m_draftTo.
    computeMonths(m_initialFrom, m_initialTo);
    repaintParts();
    Q_EMIT draftChanged();
}

void ZRDateRangePopup::repaintParts()
{
    m_card->update();
    m_inputRow->update();
    for (CalendarPanel *p : m_panels)
        p->update();
}

void ZRDateRangePopup::refreshShadow() { zroverlay::refreshLightModelShadow(m_card); }

void ZRDateRangePopup::refreshAppearance()
{
    m_inputRow->invalidateLayout();
    refreshShadow();
    repaintParts();
}

QDate ZRDateRangePopup::parseTypedDate(const QString &digits)
{
    if (digits.size() != kMaxTyped)
        return {};
    // Eight digits may still name no real day: 20240230 gives an invalid date.
    return QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
}

void ZRDateRangePopup::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // A reference into m_typed. pickDate clears this string and may switch the active field, so
    // the code returns right after calling it.
    QString &typed = m_typed[size_t(m_activeField)];
    // isDigit also accepts the digits of other scripts; the check against 128 leaves 0 to 9.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        // A ninth digit is swallowed, so eight digits that were refused stay in place until
        // Backspace.
        if (typed.size() >= kMaxTyped)
            return;
        typed += text;
        if (typed.size() == kMaxTyped) {
            const QDate d = parseTypedDate(typed);
            if (isSelectable(d)) {
                pickDate(m_activeField, d);
                return;
            }
        }
        repaintParts();
        Q_EMIT draftChanged();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        // Closes without committing: closed is emitted, committed is not.
        hide();
        return;
    case Qt::Key_Backspace: {
        if (typed.isEmpty()) {
            const QDate d = m_activeField == 0 ? m_draftFrom : m_draftTo;
            if (!d.isValid())
                return;
            // With nothing typed, Backspace turns the shown date into digits and removes the last:
            // 2024/03/15 becomes 2024/03/1. The draft itself does not change.
            typed = d.toString(QStringLiteral("yyyyMMdd"));
        }
        typed.chop(1);
        repaintParts();
        Q_EMIT draftChanged();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tryCommit();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With two fields, forward and backward both mean the other one.
        setActiveField(1 - m_activeField);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZRDateRangePopup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshShadow();
    // Again once the window exists on its screen, for its pixel ratio.
    QMetaObject::invokeMethod(this, [this] { refreshShadow(); }, Qt::QueuedConnection);
}

// Escape and a commit both end here. The typed digits are dropped, while the draft stays until the
// next openFor.
void ZRDateRangePopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_typed = {};
    m_hoverDate = QDate();
    m_inputRow->invalidateLayout();
    Q_EMIT closed();
}

void ZRDateRangePopup::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    // A new screen needs only a new shadow, while language, font and style changes can also alter
    // the cached texts and widths.
    case QEvent::ScreenChangeInternal:
        refreshShadow();
        break;
    case QEvent::LanguageChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        refreshAppearance();
        break;
    default:
        break;
    }
}
