/*
 * Keeps the texts of one order preview and paints them at fixed positions, without child labels.
 * Setters store ready text and ask for a repaint; those that add or remove a line also go through
 * applyHeight(), which takes the new height from sizeHint(). The sums in sizeHint() and the
 * coordinates in paintEvent() describe the same layout and must change together. Painting also
 * records where the fee tags landed, and the mouse handlers test against those rectangles. Outside
 * the Content state only the background is painted and the loading indicator, a child widget, lies
 * over it.
 */
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZRFeeTagLabel.h"
#include "ZRUIKit/Order/ZROrderPaintText.h"
#include "ZRUIKit/Order/ZROrderSideTrend.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPreviewLabelX = 24;
constexpr int kPreviewLabelWidth = 200;
// Values end where the frames' padding begins: a right-aligned column.
constexpr int kPreviewValueX = 232;
// The column ends at 232 + 264 = 496, which is 8 inside the frames' right edge at 504, just as
// labels start 8 inside their left edge at 16.
constexpr int kPreviewValueWidth = 264;
constexpr int kPreviewTextHeight = 20;
// The height without session, fee rows, status and bottom margin: with fee rows the estimate row
// starts 10 below the fee frame, so 322 + 10 + 32 = 364.
constexpr int kPreviewBaseHeight = 364;
constexpr int kPreviewStatusHeight = 42;
// Top of the fee frame without a session row; paintEvent() moves it down by one row height when
// there is a session.
constexpr int kPreviewFeeTop = 322;

} // namespace

// Ready-to-draw texts and the view's state; the fixed captions are not kept here but translated at
// each paint.
struct ZROrderPreviewView::Private
{
    QString account;
    Direction direction = kBuy;
    QString side;
    QString name;
    QString code;
    QString status;
    QString type;
    QString price;
    QString quantity;
    QString period;
    QString session;
    QString total;
    QString estimated;
    QList<FeeRow> feeRows;
    EnZRRequestState state = Content;
    // Used only outside the Content state, and only when above 0.
    int loadingHeightHint = 0;
    // Rectangle and fee row index of each tag, rebuilt by every paint and therefore only as fresh
    // as the last one.
    QList<QPair<QRect, int>> tagAreas;
    CZRLoadingIndicator *indicator = nullptr;
};

ZROrderPreviewView::ZROrderPreviewView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrOrderPreviewView"));
    setFixedWidth(kWidth);
    // Without tracking, move events would come only with a button held, and the hand cursor over a
    // tag would not appear on hover.
    setMouseTracking(true);
    d->indicator = new CZRLoadingIndicator(this);
    d->indicator->setObjectName(QStringLiteral("zrOrderPreviewIndicator"));
    d->indicator->setPresentation(CZRLoadingIndicator::kVertical, 28);
    d->indicator->hide();
    connect(d->indicator, &CZRLoadingIndicator::retryRequested, this, &ZROrderPreviewView::retryRequested);
    // Both handlers capture this, so the destructor has to unbind them.
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); },
                             this);
    applyHeight();
}

ZROrderPreviewView::~ZROrderPreviewView()
{
    IZRMessageDispatch::unBind(this);
}

void ZROrderPreviewView::retranslate()
{
    // Setting the same state again renews the indicator's translated texts and repaints the
    // captions. Fee labels, tags and values came in as finished text and stay until their setters
    // bring new ones.
    setRequestState(d->state);
}

void ZROrderPreviewView::setShownText(QString &field, const QString &text)
{
    field = text;
    update();
}

void ZROrderPreviewView::setIdentityValues(const QString &account, const QString &side, const QString &name,
                                           const QString &code)
{
    // paintEvent() draws the account and side of these four; name and code are only handed back by
    // their getters.
    d->account = account;
    d->side = side;
    d->name = name;
    d->code = code;
    update();
}

void ZROrderPreviewView::setDirection(Direction direction)
{
    // Affects only the colour of the side text, whose wording comes from setIdentityValues().
    d->direction = direction;
    update();
}

void ZROrderPreviewView::setTypeValue(const QString &text)
{
    setShownText(d->type, text);
}

void ZROrderPreviewView::setPriceValue(const QString &text)
{
    setShownText(d->price, text);
}

void ZROrderPreviewView::setQuantityValue(const QString &text)
{
    setShownText(d->quantity, text);
}

void ZROrderPreviewView::setPeriodValue(const QString &text)
{
    setShownText(d->period, text);
}

void ZROrderPreviewView::setTotalValue(const QString &text)
{
    setShownText(d->total, text);
}

void ZROrderPreviewView::setEstimatedValue(const QString &text)
{
    setShownText(d->estimated, text);
}

void ZROrderPreviewView::setSessionValue(const QString &text)
{
    if (text == d->session)
        return;
    // The height depends on whether there is a session, not on its wording: going from one session
    // text to another only repaints, while filling or emptying it adds or removes a row.
    const bool rowChanges = text.isEmpty() != d->session.isEmpty();
    d->session = text;
    if (rowChanges)
        applyHeight();
    update();
}

void ZROrderPreviewView::setStatusText(const QString &text)
{
    d->status = text;
    // An empty status takes no height, so both setting and clearing it can resize the view.
    applyHeight();
    update();
}

void ZROrderPreviewView::setFeeRows(const QList<FeeRow> &rows)
{
    if (rows == d->feeRows)
        return;
    d->feeRows = rows;
    applyHeight();
    update();
}

void ZROrderPreviewView::setRequestState(EnZRRequestState state)
{
    d->state = state;
    const bool failed = state == Failed;
    d->indicator->setState(failed ? CZRLoadingIndicator::kError : CZRLoadingIndicator::kLoading,
                           IZRLang::tr(failed ? 60267 : 31079), IZRLang::tr(31045));
    d->indicator->setGeometry(rect());
    d->indicator->setVisible(state != Content);
    // The pointer may still rest on a tag that is about to disappear, which would leave the hand
    // cursor behind.
    if (state != Content)
        unsetCursor();
    // Needed on every state change, as the loading height hint and the status line each count in
    // some states only.
    applyHeight();
    update();
}

ZROrderPreviewView::EnZRRequestState ZROrderPreviewView::requestState() const
{
    return d->state;
}

void ZROrderPreviewView::setLoadingHeightHint(int height)
{
    // A negative hint counts as 0. A hint given in the Content state is kept and takes effect at
    // the next change to Loading or Failed.
    height = qMax(0, height);
    if (height == d->loadingHeightHint)
        return;
    d->loadingHeightHint = height;
    if (d->state != Content)
        applyHeight();
}

void ZROrderPreviewView::applyHeight()
{
    // The height follows the content; a layout reads it from the size hint,
    // a view without one (a popup's content, a test) takes it directly.
    updateGeometry();
    // updateGeometry() above informs a parent layout; the resize below serves a view without one
    // and is skipped when the height already fits.
    const int h = sizeHint().height();
    if (height() != h)
        resize(kWidth, h);
}

QString ZROrderPreviewView::accountText() const
{
    return d->account;
}

QString ZROrderPreviewView::sideText() const
{
    return d->side;
}

QString ZROrderPreviewView::nameText() const
{
    return d->name;
}

QString ZROrderPreviewView::codeText() const
{
    return d->code;
}

ZROrderPreviewView::Direction ZROrderPreviewView::direction() const
{
    return d->direction;
}

QString ZROrderPreviewView::typeValue() const
{
    return d->type;
}

QString ZROrderPreviewView::priceValue() const
{
    return d->price;
}

QString ZROrderPreviewView::quantityValue() const
{
    return d->quantity;
}

QString ZROrderPreviewView::periodValue() const
{
    return d->period;
}

QString ZROrderPreviewView::sessionValue() const
{
    return d->session;
}

QString ZROrderPreviewView::totalValue() const
{
    return d->total;
}

QString ZROrderPreviewView::estimatedValue() const
{
    return d->estimated;
}

QString ZROrderPreviewView::statusText() const
{
    return d->status;
}

QList<ZROrderPreviewView::FeeRow> ZROrderPreviewView::feeRows() const
{
    return d->feeRows;
}

int ZROrderPreviewView::feeRowCount() const
{
    return int(d->feeRows.size());
}

QList<QPair<QRect, int>> ZROrderPreviewView::tagHitAreas() const
{
    return d->tagAreas;
}

QSize ZROrderPreviewView::sizeHint() const
{
    if (d->state != Content && d->loadingHeightHint > 0)
        return QSize(kWidth, d->loadingHeightHint);
    // With a session, three fee rows and a status in the Content state this gives 4 * 32 + 364 +
    // 42 + 16 = 550. While loading without a hint the status is not counted, giving 508.
    const int rows = (d->session.isEmpty() ? 0 : 1) + int(d->feeRows.size());
    const int base =
        (!d->status.isEmpty() && d->state == Content) ? kPreviewBaseHeight + kPreviewStatusHeight : kPreviewBaseHeight;
    return QSize(kWidth, rows * kRowHeight + base + 16);
}

QSize ZROrderPreviewView::minimumSizeHint() const
{
    // Equal to the size hint, so that a layout does not squeeze the hand-painted rows out of view.
    return sizeHint();
}

void ZROrderPreviewView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        update();
}

void ZROrderPreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->indicator->setGeometry(rect());
}

int ZROrderPreviewView::tagAt(const QPoint &point) const
{
    // The areas outlive a state change until the next paint clears them, so the state is checked
    // first.
    if (d->state != Content)
        return -1;
    for (const auto &area : d->tagAreas) {
        if (area.first.contains(point))
            return area.second;
    }
    return -1;
}

void ZROrderPreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (tagAt(event->position().toPoint()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void ZROrderPreviewView::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons count as no tag. A release on a tag is used up here, anything else goes on to
    // the base class.
    const int row = event->button() == Qt::LeftButton ? tagAt(event->position().toPoint()) : -1;
    if (row >= 0)
        Q_EMIT feeTagClicked(row);
    else
        QWidget::mouseReleaseEvent(event);
}

void ZROrderPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-prominent")));
    // Cleared before the state check, so a view that is loading or failed keeps no clickable
    // areas.
    d->tagAreas.clear();
    if (d->state != Content)
        return;

    const QFont normal = zrOrderTextFont(font(), 14, QFont::Normal);
    const QFont bold = zrOrderTextFont(font(), 14, QFont::DemiBold);
    // Figures in the numeric families: tabular digits line up row under row.
    const auto figures = [](QFont font) {
        font.setFamilies(zrNumericFontFamilies());
        return font;
    };
    const QFont figure = figures(normal);
    const QFont boldFigure = figures(bold);
    const QColor labelColor = zrColorOf(QStringLiteral("ct-text-h2"));
    const QColor valueColor = zrColorOf(QStringLiteral("ct-text-h1"));
    const QPen framePen(zrColorOf(QStringLiteral("ct-line-separator")), 1);
    // Everything from the session row downwards is shifted by this: 0 or one row height.
    const int s = d->session.isEmpty() ? 0 : kRowHeight;

    // Sets its own fonts and pens and leaves the painter with those of the value, so later drawing
    // has to set what it needs. The text sits 6 below the row's top.
    auto drawRow = [&](int y, const QString &label, const QString &value, const QFont &valueFont) {
        painter.setFont(normal);
        painter.setPen(labelColor);
        zrDrawOrderText(painter, QRect(kPreviewLabelX, y + 6, kPreviewLabelWidth, kPreviewTextHeight), label);
        painter.setFont(valueFont);
        painter.setPen(valueColor);
        zrDrawOrderText(painter, QRect(kPreviewValueX, y + 6, kPreviewValueWidth, kPreviewTextHeight), value,
                        Qt::AlignRight);
    };
    auto drawFrame = [&](int y, int h) {
        painter.setPen(framePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(16, y, 488, h).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    };

    // The value is left empty because the side is drawn separately in its trend colour. The row
    // leaves the normal font set, and 22 is the row's top 16 plus the 6 of drawRow().
    drawRow(16, IZRLang::tr(60170), QString(), normal);
    painter.setPen(ZRTrendColor::colorOf(zrOrderSideTrend(d->direction == kSell)));
    zrDrawOrderText(painter, QRect(kPreviewValueX, 22, kPreviewValueWidth, kPreviewTextHeight), d->side,
                    Qt::AlignRight);
    drawRow(48, IZRLang::tr(60253), d->account, normal);

    // Three rows of 32 for type, price and quantity, plus the session row when there is one.
    drawFrame(90, 96 + s);
    drawRow(90, IZRLang::tr(60143), d->type, bold);
    if (s > 0)
        drawRow(122, IZRLang::tr(60142), d->session, bold);
    drawRow(122 + s, IZRLang::tr(60144), d->price, boldFigure);
    drawRow(154 + s, IZRLang::tr(60145), d->quantity, boldFigure);
    drawRow(196 + s, IZRLang::tr(60179), d->period, normal);
    // drawRow() has changed the pen. The half pixel puts the 1 px line on whole pixels under
    // antialiasing.
    painter.setPen(framePen);
    painter.drawLine(QPointF(24, 238 + s + 0.5), QPointF(495, 238 + s + 0.5));
    drawRow(248 + s, IZRLang::tr(60217), d->total, boldFigure);

    painter.setFont(zrOrderTextFont(font(), 16, QFont::DemiBold));
    painter.setPen(valueColor);
    zrDrawOrderText(painter, QRect(16, 290 + s, 488, 22), IZRLang::tr(60198));

    const int feeTop = kPreviewFeeTop + s;
    const int rows = int(d->feeRows.size());
    if (rows > 0)
        drawFrame(feeTop, kRowHeight * rows);
    const QFontMetrics figureMetrics(figure);
    for (int i = 0; i < rows; ++i) {
        const FeeRow &row = d->feeRows.at(i);
        QFont valueFont = figure;
        valueFont.setStrikeOut(row.strikeOut);
        drawRow(feeTop + kRowHeight * i, row.label, row.value, valueFont);
        if (row.tag.isEmpty())
            continue;
        // The tag sits right before the right-aligned amount while the value
        // column has room.
        const int w = qMin(figureMetrics.horizontalAdvance(row.value), kPreviewValueWidth);
        const int room = kPreviewValueWidth - 4 - w;
        // With 6 px or less left, from a value about 254 wide on, the tag is neither drawn nor
        // clickable. A value 60 wide leaves 264 - 4 - 60 = 200.
        if (room <= 6)
            continue;
        const int tagWidth = qMin(room, zrFeeTagWidth(font(), row.tag));
        // For a value 60 wide and a tag 50 wide the left edge is 232 + 264 - 60 - 4 - 50 = 382, so
        // the tag ends at 432, 4 before the value. The 8 centres its 16 px height in the row.
        const QRect tag(kPreviewValueX + kPreviewValueWidth - w - 4 - tagWidth, feeTop + 8 + kRowHeight * i, tagWidth,
                        16);
        zrPaintFeeTag(&painter, tag, font(), row.tag);
        // The index i refers to d->feeRows and is what feeTagClicked() reports.
        d->tagAreas.append({tag, i});
    }

    // The gap of 10 is needed only under a fee frame; without rows the estimate starts where the
    // frame would have been.
    const int e = rows > 0 ? feeTop + 10 + kRowHeight * rows : feeTop;
    drawRow(e, IZRLang::tr(60218), d->estimated, boldFigure);
    if (!d->status.isEmpty()) {
        painter.setFont(normal);
        painter.setPen(labelColor);
        zrDrawOrderText(painter, QRect(16, e + 42, 488, 32), d->status);
    }
}
