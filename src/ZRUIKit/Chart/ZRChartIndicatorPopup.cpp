/*
 * Shows a popup panel in which the user switches indicators on and off, edits their parameters and
 * picks display options of a chart frame. The frame holds all of that state; the panel keeps only
 * which indicator's editor is unfolded. Each click changes the frame through its setters and then
 * rebuilds all rows from it with refresh(), which must also be called once before the panel is
 * first shown. A parameter edit goes to the frame without a rebuild. The editor turns a parameter
 * object into a flat row of fields and back, so editorFields and paramOfFields must agree on the
 * order.
 */
#include "ZRUIKit/Chart/ZRChartIndicatorPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorBOLL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorDMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMV.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMACD.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSAR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorWR.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace {

// One table row: the indicator, the name shown as it stands, and the id of the translated
// description after it.
struct PopupIndicator
{
    EnZRIndicatorType type;
    const char *name;
    uint descriptionId;
};

// The table order is the order of the rows in the panel, whatever order the frame's own list has.
constexpr PopupIndicator kPopupMainIndicators[] = {
    {EnZRIndicatorType::MA, "MA", 30185},
    {EnZRIndicatorType::EMA, "EMA", 30186},
    {EnZRIndicatorType::BOLL, "BOLL", 30187},
    {EnZRIndicatorType::SAR, "SAR", 30188},
};

constexpr PopupIndicator kPopupSubIndicators[] = {
    {EnZRIndicatorType::VOL, "MAVOL", 30007},  {EnZRIndicatorType::MACD, "MACD", 30189},
    {EnZRIndicatorType::KDJ, "KDJ", 30190},    {EnZRIndicatorType::RSI, "RSI", 30191},
    {EnZRIndicatorType::WR, "WR", 30192},      {EnZRIndicatorType::DMA, "DMA", 30193},
    {EnZRIndicatorType::ARBR, "ARBR", 30194},  {EnZRIndicatorType::EMV, "EMV", 30195},
    {EnZRIndicatorType::CR, "CR", 30196},
};

constexpr uint kTextVolume = 30007;
constexpr uint kTextTimeShareTitle = 30164;
constexpr uint kTextMainTitle = 30165;
constexpr uint kTextSubTitle = 30166;
constexpr uint kTextDisplayTitle = 30167;
constexpr uint kTextTimeShareNote = 30168;
constexpr uint kTextTradePoints = 30169;
constexpr uint kTextCandleStyle = 30170;
constexpr uint kTextSolid = 30171;
constexpr uint kTextHollow = 30172;
constexpr uint kTextShow = 30173;
constexpr uint kTextHide = 30174;
constexpr uint kTextParams = 30175;
constexpr uint kTextPeriod = 30176;
constexpr uint kTextBollK = 30177;
constexpr uint kTextMacdShort = 30178;
constexpr uint kTextMacdLong = 30179;
constexpr uint kTextMacdSignal = 30180;
constexpr uint kTextSarStep = 30181;
constexpr uint kTextSarLimit = 30182;
constexpr uint kTextDmaShort = 30183;
constexpr uint kTextDmaLong = 30184;
constexpr uint kTextNowPriceLine = 30117;
constexpr int kPopupMinWidth = 230;
// The editor shows at most this many periods of a list.
constexpr qsizetype kMaxPeriodFields = 8;

// One field of a parameter editor with the label before it (empty: none).
struct ParamField
{
    QString label;
    double value = 0;
    double min = 1;
    double max = 500;
    bool decimal = false;
    double step = 1;
    int decimals = 0;
};

// Leaves decimal at false, which makes addParamEditor build a whole-number box; step and decimals
// are then not used.
ParamField intField(const QString &label, int value, int min, int max)
{
    return {label, double(value), double(min), double(max)};
}

ParamField decimalField(const QString &label, double value, double min, double max, double step, int decimals)
{
    return {label, value, min, max, true, step, decimals};
}

// The prefix brings its own trailing space, so "MA " is followed directly by the translated word.
QString periodLabel(const char *prefix)
{
    return QLatin1StringView(prefix) + IZRLang::tr(kTextPeriod);
}

// The leading label, then one field per period (the first eight).
QList<ParamField> periodListFields(const QString &label, const QList<int> &periods, int max)
{
    QList<ParamField> fields;
    // Only the first field carries the label: the periods 5, 10, 20 give one label followed by
    // three bare fields.
    for (qsizetype i = 0; i < std::min(periods.size(), kMaxPeriodFields); ++i)
        fields.append(intField(i == 0 ? label : QString(), periods[i], 1, max));
    return fields;
}

// The cast is unchecked: the object must really be of class T. addParamEditor ensures it by
// comparing type() with the indicator before it asks for fields.
template <class T>
const T &paramAs(const ZRIndicatorParam &param)
{
    return static_cast<const T &>(param);
}

// The editor's line for the parameters, which are of the type's class.
QList<ParamField> editorFields(EnZRIndicatorType type, const ZRIndicatorParam &p)
{
    // The order of the fields is a contract with paramOfFields, which reads the values back by
    // position. A field added or moved here needs the same change there. The limits become the
    // ranges of the boxes, so they also bound what the user can enter.
    switch (type) {
    case EnZRIndicatorType::MA:
        return periodListFields(periodLabel("MA "), paramAs<ZRIndicatorMA>(p).periods, 500);
    case EnZRIndicatorType::EMA:
        return periodListFields(periodLabel("EMA "), paramAs<ZRIndicatorEMA>(p).periods, 500);
    case EnZRIndicatorType::RSI:
        return periodListFields(periodLabel("RSI "), paramAs<ZRIndicatorRSI>(p).periods, 500);
    case EnZRIndicatorType::VOL:
        return periodListFields(periodLabel("MAVOL "), paramAs<ZRIndicatorVOL>(p).maPeriods, 500);
    case EnZRIndicatorType::BOLL: {
        const auto &b = paramAs<ZRIndicatorBOLL>(p);
        return {intField(IZRLang::tr(kTextPeriod), b.period, 1, 500),
                decimalField(IZRLang::tr(kTextBollK), b.k, 0.1, 10.0, 0.1, 1)};
    }
    case EnZRIndicatorType::SAR: {
        const auto &s = paramAs<ZRIndicatorSAR>(p);
        // The limit is a decimal field with 0 decimals: it shows and steps whole numbers but is
        // still edited in a QDoubleSpinBox.
        return {intField(IZRLang::tr(kTextPeriod), s.period, 1, 250),
                decimalField(IZRLang::tr(kTextSarStep), s.stepPct, 0.5, 50.0, 0.5, 1),
                decimalField(IZRLang::tr(kTextSarLimit), s.limitPct, 1, 100, 1, 0)};
    }
    case EnZRIndicatorType::MACD: {
        const auto &m = paramAs<ZRIndicatorMACD>(p);
        return {intField(IZRLang::tr(kTextMacdShort), m.shortPeriod, 1, 500),
                intField(IZRLang::tr(kTextMacdLong), m.longPeriod, 1, 500),
                intField(IZRLang::tr(kTextMacdSignal), m.signalPeriod, 1, 500)};
    }
    case EnZRIndicatorType::KDJ: {
        const auto &k = paramAs<ZRIndicatorKDJ>(p);
        return {intField(QStringLiteral("N"), k.n, 1, 100), intField(QStringLiteral("K"), k.k, 1, 100),
                intField(QStringLiteral("D"), k.d, 1, 100)};
    }
    case EnZRIndicatorType::WR: {
        const auto &w = paramAs<ZRIndicatorWR>(p);
        return {intField(QStringLiteral("N1"), w.period1, 1, 250), intField(QStringLiteral("N2"), w.period2, 1, 250)};
    }
    case EnZRIndicatorType::DMA: {
        const auto &d = paramAs<ZRIndicatorDMA>(p);
        return {intField(IZRLang::tr(kTextDmaShort), d.shortPeriod, 1, 500),
                intField(IZRLang::tr(kTextDmaLong), d.longPeriod, 1, 500),
                intField(QStringLiteral("AMA"), d.amaPeriod, 1, 500)};
    }
    case EnZRIndicatorType::ARBR:
        return {intField(IZRLang::tr(kTextPeriod), paramAs<ZRIndicatorARBR>(p).period, 1, 500)};
    case EnZRIndicatorType::EMV: {
        const auto &e = paramAs<ZRIndicatorEMV>(p);
        return {intField(IZRLang::tr(kTextPeriod), e.period, 1, 500),
                intField(QStringLiteral("MA"), e.maPeriod, 1, 500)};
    }
    case EnZRIndicatorType::CR: {
        const auto &c = paramAs<ZRIndicatorCR>(p);
        // The period comes first and the averages follow as MA1, MA2 and so on; paramOfFields
        // relies on this when it reads the averages from index 1.
        QList<ParamField> fields{intField(IZRLang::tr(kTextPeriod), c.period, 2, 100)};
        for (qsizetype i = 0; i < std::min(c.maPeriods.size(), kMaxPeriodFields); ++i)
            fields.append(intField(QStringLiteral("MA%1").arg(i + 1), c.maPeriods[i], 1, 100));
        return fields;
    }
    default:
        return {};
    }
}

// Rounds the values from index from onwards. With from = 1, the values 26, 10, 20 give 10, 20; a
// list with nothing from there on gives an empty one.
QList<int> intsOf(const QList<double> &values, qsizetype from = 0)
{
    QList<int> ints;
    for (qsizetype i = from; i < values.size(); ++i)
        ints.append(qRound(values[i]));
    return ints;
}

// A missing position gives 0 instead of reading past the end of the list.
int intAt(const QList<double> &values, qsizetype i)
{
    return i < values.size() ? qRound(values[i]) : 0;
}

double valueAt(const QList<double> &values, qsizetype i)
{
    return i < values.size() ? values[i] : 0;
}

// A full object of the type's class with the editor's values in field order.
std::shared_ptr<ZRIndicatorParam> paramOfFields(EnZRIndicatorType type, const QList<double> &v)
{
    // Starts from the default object of the type, so a member without a field in the editor has
    // its default value, not the one the frame holds. The casts below rely on this object being of
    // the type's class.
    std::shared_ptr<ZRIndicatorParam> param = zrMakeIndicatorParam(type);
    if (!param)
        return nullptr;
    ZRIndicatorParam &p = *param;
    switch (type) {
    case EnZRIndicatorType::MA:
        static_cast<ZRIndicatorMA &>(p).periods = intsOf(v);
        break;
    case EnZRIndicatorType::EMA:
        static_cast<ZRIndicatorEMA &>(p).periods = intsOf(v);
        break;
    case EnZRIndicatorType::RSI:
        static_cast<ZRIndicatorRSI &>(p).periods = intsOf(v);
        break;
    case EnZRIndicatorType::VOL:
        static_cast<ZRIndicatorVOL &>(p).maPeriods = intsOf(v);
        break;
    case EnZRIndicatorType::BOLL:
        static_cast<ZRIndicatorBOLL &>(p).period = intAt(v, 0);
        static_cast<ZRIndicatorBOLL &>(p).k = valueAt(v, 1);
        break;
    case EnZRIndicatorType::SAR: {
        auto &s = static_cast<ZRIndicatorSAR &>(p);
        s.period = intAt(v, 0);
        s.stepPct = valueAt(v, 1);
        s.limitPct = valueAt(v, 2);
        break;
    }
    case EnZRIndicatorType::MACD: {
        auto &m = static_cast<ZRIndicatorMACD &>(p);
        m.shortPeriod = intAt(v, 0);
        m.longPeriod = intAt(v, 1);
        m.signalPeriod = intAt(v, 2);
        break;
    }
    case EnZRIndicatorType::KDJ: {
        auto &k = static_cast<ZRIndicatorKDJ &>(p);
        k.n = intAt(v, 0);
        k.k = intAt(v, 1);
        k.d = intAt(v, 2);
        break;
    }
    case EnZRIndicatorType::WR:
        static_cast<ZRIndicatorWR &>(p).period1 = intAt(v, 0);
        static_cast<ZRIndicatorWR &>(p).period2 = intAt(v, 1);
        break;
    case EnZRIndicatorType::DMA: {
        auto &d = static_cast<ZRIndicatorDMA &>(p);
        d.shortPeriod = intAt(v, 0);
        d.longPeriod = intAt(v, 1);
        d.amaPeriod = intAt(v, 2);
        break;
    }
    case EnZRIndicatorType::ARBR:
        static_cast<ZRIndicatorARBR &>(p).period = intAt(v, 0);
        break;
    case EnZRIndicatorType::EMV:
        static_cast<ZRIndicatorEMV &>(p).period = intAt(v, 0);
        static_cast<ZRIndicatorEMV &>(p).maPeriod = intAt(v, 1);
        break;
    case EnZRIndicatorType::CR:
        static_cast<ZRIndicatorCR &>(p).period = intAt(v, 0);
        static_cast<ZRIndicatorCR &>(p).maPeriods = intsOf(v, 1);
        break;
    // A type without an editor gives null, and applyEditor then leaves the frame as it is.
    default:
        return nullptr;
    }
    return param;
}

// The colour is a key of the theme, not a colour value.
ZRLabel *popupLabel(const QString &text, ZRLabel::ZRLabelStyle style, const QString &colour, QWidget *parent)
{
    auto *label = new ZRLabel(text, parent);
    label->setZrStyle(style);
    label->setTextColorKey(colour);
    return label;
}

ZRButton *popupTextButton(const QString &text, const QSize &size, QWidget *parent)
{
    auto *button = new ZRButton(parent);
    button->setText(text);
    button->setZrStyle(ZRButton::kText);
    button->setFixedSize(size);
    return button;
}

} // namespace

// Gives the calculator's default parameters shared ownership. Callers must expect null; both
// callers here test for it.
std::shared_ptr<ZRIndicatorParam> zrMakeIndicatorParam(EnZRIndicatorType type)
{
    return std::shared_ptr<ZRIndicatorParam>(ZRIndicatorCalculator::defaultParam(type));
}

// Builds only the empty shell; the rows come from refresh(), which the opener calls.
ZRChartIndicatorPopup::ZRChartIndicatorPopup(ZRChartFrame *frame, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_frame(frame)
{
    // The panel deletes itself when it closes, so others may hold it only through a QPointer, as
    // the frame does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::NoFrame);
    // A plain QFrame does not paint its palette's window colour by itself in every case; with this
    // set, the card colour below fills the background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, zrColorOf(QStringLiteral("ct-block-card")));
    palette.setBrush(QPalette::All, QPalette::WindowText, zrColorOf(QStringLiteral("ct-text-h1")));
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->setSpacing(2);
    // The rows have a layout of their own, so refresh() can empty it completely and leave the
    // outer margins alone.
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(1);
    outer->addLayout(m_content);
    setMinimumWidth(kPopupMinWidth);
    // The row texts are translated when the rows are built, so a change of language needs a
    // rebuild.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
}

ZRChartIndicatorPopup::~ZRChartIndicatorPopup() = default;

// Throws all rows away and builds them again from the frame's present state, so no row has to be
// updated singly. With the frame gone the panel stays empty.
void ZRChartIndicatorPopup::refresh()
{
    while (QLayoutItem *item = m_content->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once: the rebuilt rows must not share the frame with the old ones.
            widget->hide();
            // Deleted later, not now: refresh() often runs inside the click handler of a button in
            // one of these rows, and deleting that button during its own signal would crash.
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller; deleting the item does not delete its
        // widget.
        delete item;
    }
    if (!m_frame)
        return;
    // Indicators and candle options do not apply to the time-share chart, so it gets a title and a
    // note naming the volume, without any buttons.
    if (m_frame->inTimeShareMode()) {
        addSectionTitle(IZRLang::tr(kTextTimeShareTitle));
        addRow(IZRLang::tr(kTextTimeShareNote).arg(IZRLang::tr(kTextVolume)), QStringLiteral("ct-chart-primary"));
        fitToContent();
        return;
    }
    addSectionTitle(IZRLang::tr(kTextMainTitle));
    addIndicatorList(m_frame->mainIndicators(), true);
    addSectionTitle(IZRLang::tr(kTextSubTitle));
    addIndicatorList(m_frame->subIndicators(), false);
    addSectionTitle(IZRLang::tr(kTextDisplayTitle));
    addCandleStyleRow();
    // The choices hold the frame weakly, so a click after the frame has gone does nothing.
    const QPointer<ZRChartFrame> frame = m_frame;
    addChoiceRow(IZRLang::tr(kTextNowPriceLine), m_frame->nowPriceLineVisible(), [frame](bool on) {
        if (frame)
            frame->setNowPriceLineVisible(on);
    });
    addChoiceRow(IZRLang::tr(kTextTradePoints), m_frame->tradePointVisible(), [frame](bool on) {
        if (frame)
            frame->setTradePointVisible(on);
    });
    fitToContent();
}

void ZRChartIndicatorPopup::fitToContent()
{
    // New rows count in the layout only once shown (the layout would show them
    // on a later pass), and were filled after they went in: cached hints are stale.
    for (int i = 0; i < m_content->count(); ++i) {
        QLayoutItem *item = m_content->itemAt(i);
        // Before the panel is first shown, its children are left alone, as they appear together
        // with it. Only rows added to an open panel need an explicit show().
        if (QWidget *widget = item->widget(); widget && isVisible())
            widget->show();
        item->invalidate();
    }
    layout()->invalidate();
    // At least 230 px, and never narrower than the rows and the unfolded editor.
    setMinimumWidth(std::max(kPopupMinWidth, layout()->totalMinimumSize().width()));
    // Resizing comes last, as it uses the refreshed size hints and the new minimum width.
    adjustSize();
}

void ZRChartIndicatorPopup::addIndicatorList(const QList<EnZRIndicatorType> &list, bool main)
{
    // Runs one edit on the frame's current list, not on the list passed in when the rows were
    // built, hands the result to the frame and rebuilds. The rows then show what the frame has
    // accepted. The button handlers copy this function, since they outlive the call that creates
    // it.
    const auto apply = [this, main](const std::function<void(QList<EnZRIndicatorType> &)> &edit) {
        if (!m_frame)
            return;
        QList<EnZRIndicatorType> current = main ? m_frame->mainIndicators() : m_frame->subIndicators();
        edit(current);
        if (main)
            m_frame->setMainIndicators(current);
        else
            m_frame->setSubIndicators(current);
        refresh();
    };
    // Generic because the two tables are arrays of different length; taken by reference, each
    // keeps its size for the loop.
    const auto addRows = [&](const auto &table) {
        for (const PopupIndicator &entry : table) {
            const EnZRIndicatorType type = entry.type;
            const bool on = list.contains(type);
            const QString title =
                QLatin1StringView(entry.name) + QLatin1StringView("  ") + IZRLang::tr(entry.descriptionId);
            addIndicatorRow(
                title, on,
                [apply, type] {
                    apply([type](QList<EnZRIndicatorType> &l) {
                        if (!l.contains(type))
                            l.append(type);
                    });
                },
                [apply, type] { apply([type](QList<EnZRIndicatorType> &l) { l.removeAll(type); }); },
                [this, type] {
                    // The same button folds and unfolds. Only one type is remembered, so unfolding
                    // one indicator folds the other.
                    m_expandedType = m_expandedType == type ? EnZRIndicatorType::None : type;
                    refresh();
                });
            // The editor sits directly under its row and only while the indicator is on. Removing
            // the indicator does not reset m_expandedType, so switching it on again shows its
            // editor unfolded.
            if (on && type == m_expandedType)
                addParamEditor(type);
        }
    };
    if (main)
        addRows(kPopupMainIndicators);
    else
        addRows(kPopupSubIndicators);
}

void ZRChartIndicatorPopup::addSectionTitle(const QString &text)
{
    m_content->addWidget(popupLabel(text, ZRLabel::kCaption1, QStringLiteral("ct-text-h2"), this));
}

void ZRChartIndicatorPopup::addIndicatorRow(const QString &title, bool on, const Action &add, const Action &remove,
                                            const Action &unfold)
{
    QHBoxLayout *line = addRow(title, on ? QStringLiteral("ct-chart-primary") : QStringLiteral("ct-text-h1"));
    // The layout's parent is the row widget made by addRow; the buttons are created in it so that
    // they go away with the row.
    QWidget *row = line->parentWidget();
    // An indicator that is on offers its parameters and removal; one that is off offers only
    // adding.
    if (on) {
        ZRButton *more = popupTextButton(QStringLiteral("\u22EF"), {22, 20}, row);
        more->setToolTip(IZRLang::tr(kTextParams));
        connect(more, &ZRButton::clicked, this, unfold);
        line->addWidget(more);
        ZRButton *minus = popupTextButton(QStringLiteral("\u2212"), {24, 20}, row);
        connect(minus, &ZRButton::clicked, this, remove);
        line->addWidget(minus);
    } else {
        ZRButton *plus = popupTextButton(QStringLiteral("+"), {24, 20}, row);
        connect(plus, &ZRButton::clicked, this, add);
        line->addWidget(plus);
    }
}

// The values come from the frame's parameters, and every box reports its changes through
// applyEditor, which reads the whole editor again. The boxes are therefore made as direct children
// of the editor, in field order.
void ZRChartIndicatorPopup::addParamEditor(EnZRIndicatorType type)
{
    auto *editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("zrParamEditor"));
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(12, 1, 4, 4);
    column->setSpacing(3);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    column->addLayout(line);
    m_content->addWidget(editor);

    std::shared_ptr<const ZRIndicatorParam> param = m_frame ? m_frame->indicatorParam(type) : nullptr;
    // A missing object, or one of another type, is replaced by the defaults, because editorFields
    // casts without a check.
    if (!param || param->type() != type)
        param = zrMakeIndicatorParam(type);
    if (!param)
        return;
    for (const ParamField &field : editorFields(type, *param)) {
        if (!field.label.isEmpty())
            line->addWidget(popupLabel(field.label, ZRLabel::kCaption1, QStringLiteral("ct-text-h2"), editor));
        QAbstractSpinBox *box = nullptr;
        if (field.decimal) {
            auto *decimal = new QDoubleSpinBox(editor);
            decimal->setFixedSize(58, 20);
            decimal->setDecimals(field.decimals);
            decimal->setSingleStep(field.step);
            // Range and decimals must be set before the value, as the box cuts and rounds a value
            // to what it allows at that moment.
            decimal->setRange(field.min, field.max);
            decimal->setValue(field.value);
            // Connected after setValue(), so filling the box does not count as an edit by the
            // user.
            connect(decimal, &QDoubleSpinBox::valueChanged, this, [this, type, editor] { applyEditor(type, editor); });
            box = decimal;
        } else {
            auto *whole = new QSpinBox(editor);
            whole->setFixedSize(46, 20);
            // The default range of a QSpinBox ends at 99, so a period of 250 set before this line
            // would become 99.
            whole->setRange(int(field.min), int(field.max));
            whole->setValue(int(field.value));
            connect(whole, &QSpinBox::valueChanged, this, [this, type, editor] { applyEditor(type, editor); });
            box = whole;
        }
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The fields take the skin's colours, not the application's light palette.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, zrColorOf(QStringLiteral("ct-block-primary")));
        palette.setColor(QPalette::Text, zrColorOf(QStringLiteral("ct-text-h1")));
        box->setPalette(palette);
        line->addWidget(box);
    }
    // Takes up the spare width, so the fields stay together at the left.
    line->addStretch(1);
}

// Collects the values of all boxes, not just the changed one, since the frame takes a complete
// parameter object. It does not call refresh(): that would remove the box the user is typing in.
void ZRChartIndicatorPopup::applyEditor(EnZRIndicatorType type, QWidget *editor)
{
    QList<double> values;
    // The children come in the order in which they were created, which is the field order. Labels
    // are passed over by the type filter, and the search stays out of the boxes' own children.
    for (QAbstractSpinBox *box : editor->findChildren<QAbstractSpinBox *>(Qt::FindDirectChildrenOnly)) {
        if (auto *whole = qobject_cast<QSpinBox *>(box))
            values.append(whole->value());
        else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(box))
            values.append(decimal->value());
    }
    std::shared_ptr<ZRIndicatorParam> param = paramOfFields(type, values);
    if (m_frame && param)
        m_frame->setIndicatorParam(type, param);
}

void ZRChartIndicatorPopup::addCandleStyleRow()
{
    const QPointer<ZRChartFrame> frame = m_frame;
    // The flag is "hollow", so the first choice, solid, stands for false and the second for true.
    addTwoChoiceRow(IZRLang::tr(kTextCandleStyle), frame && frame->hollowCandle(), {kTextSolid, kTextHollow},
                    [frame](bool hollow) {
                        if (frame)
                            frame->setHollowCandle(hollow);
                    });
}

void ZRChartIndicatorPopup::addChoiceRow(const QString &title, bool current, const std::function<void(bool)> &choose)
{
    // False is the left button, hide, and true the right one, show.
    addTwoChoiceRow(title, current, {kTextHide, kTextShow}, choose);
}

// A row with two buttons, of which the current choice is highlighted. The text at index 0 belongs
// to false and the one at index 1 to true, so the order of choiceIds decides what a click means.
void ZRChartIndicatorPopup::addTwoChoiceRow(const QString &title, bool current, const std::array<uint, 2> &choiceIds,
                                            const std::function<void(bool)> &choose)
{
    QHBoxLayout *line = addRow(title, QStringLiteral("ct-text-h1"));
    for (const bool value : {false, true}) {
        auto *button = new ZRButton(line->parentWidget());
        button->setText(IZRLang::tr(choiceIds[value ? 1 : 0]));
        button->setFixedSize(46, 22);
        button->setZrStyle(value == current ? ZRButton::kPrimaryLight : ZRButton::kSecondaryLight);
        // choose is copied into the handler, as the caller's function is gone by the time of the
        // click. The rebuild afterwards moves the highlight, even if the click repeated the
        // current choice.
        connect(button, &ZRButton::clicked, this, [this, value, choose] {
            if (!m_frame)
                return;
            choose(value);
            refresh();
        });
        line->addWidget(button);
    }
}

// Adds a row with its title and returns its layout for the buttons. The title takes all spare
// width, so whatever is added after it lines up at the right edge. The layout belongs to the row
// and must not be kept beyond the next refresh().
QHBoxLayout *ZRChartIndicatorPopup::addRow(const QString &title, const QString &titleColour)
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(4, 1, 2, 1);
    line->setSpacing(6);
    line->addWidget(popupLabel(title, ZRLabel::kBody, titleColour, row), 1);
    m_content->addWidget(row);
    return line;
}
