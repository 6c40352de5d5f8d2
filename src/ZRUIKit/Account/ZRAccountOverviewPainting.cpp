// Painting of the account overview: every figure from the state record,
// every position from the layout cache.
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBaseBiz/Utils/ZRBizUtils.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Account/ZRAccountOverviewState.h"
#include "ZRUIKit/Account/ZRCurrencyAmountLookup.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Indexed by card. A zero means the card has no hint, and drawAccountCards tests for it before
// asking for a translation.
constexpr unsigned int kPaintCardHintIds[3] = {0, 60290, 60286};
// Index i labels the circle that quickCircleRectInLayout(i) returns, so reordering these ids moves
// the labels on screen.
constexpr unsigned int kPaintQuickLabelIds[3] = {80113, 80074, 80075};
const QString kMaskedAmount = QStringLiteral("***");

// A token the provider cannot resolve gives an invalid QColor, so callers get a colour object in
// every case and need no check of their own.
QColor paintTokenColor(const char *token)
{
    const auto color = ZRUiResProvider::instance().color(QLatin1String(token));
    return color ? *color : QColor();
}

// The mask has one fixed length whatever the text is, so a hidden amount does not reveal its size
// or whether it was a placeholder.
QString paintMasked(bool visible, const QString &text)
{
    return visible ? text : kMaskedAmount;
}

// Keeps the last four characters after trimming: "12345678" becomes "5678", while "123" is
// returned whole. An empty id stays empty, which lets the caller leave out the brackets.
QString paintAccountTail(const QString &id)
{
    const QString trimmed = id.trimmed();
    return trimmed.size() > 4 ? trimmed.right(4) : trimmed;
}

// The text is measured with this font, so the two have to be drawn together, with the baseline
// taken from this font's metrics too.
struct FittedNumber
{
    QFont font;
    QString text;
};

// Tries the sizes from 16 down to 12 and takes the first at which the whole text fits. If even 12
// is too wide, the text is elided at 12. A zero or negative width counts as 1, so callers may pass
// the result of a subtraction unchecked.
FittedNumber paintFitNumber(const QString &text, int maxWidth)
{
    const int room = std::max(1, maxWidth);
    for (const int size : {16, 15, 14, 13, 12}) {
        const QFont font = zrNumberFont(size, 400);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            return {font, text};
    }
    const QFont font = zrNumberFont(12, 400);
    return {font, QFontMetrics(font).elidedText(text, Qt::ElideRight, room)};
}

// The baseline that centres a line of `metrics` in a band of `height` at `top`.
int paintCentredBaseline(const QFontMetrics &metrics, int top, int height)
{
    // QPainter places text by its baseline, not its top. In a band of 40 at top 0, a font with
    // height 22 and ascent 17 gets 0 + 9 + 17 = 26.
    return top + (height - metrics.height()) / 2 + metrics.ascent();
}

} // namespace

// The amount is picked by d->currency at the moment of the call. Switching currency therefore
// needs a repaint only, as the record already holds the amounts by currency.
QString ZRAccountOverviewWidget::displayAmount(const ZRCurrencyAmounts &amounts, bool plusSign) const
{
    return QString::fromStdString(
        ZRBizUtils::formatAmount(amountForCurrency(amounts, d->currency.toStdString()), plusSign, "--"));
}

// Works on the formatted text, so a gain is recognised only if displayAmount was called with
// plusSign set. Text with neither sign, such as "--" or the mask, gets the plain heading colour.
QColor ZRAccountOverviewWidget::signColor(const QString &text) const
{
    if (text.startsWith(QLatin1Char('+')))
        return ZRTrendColor::colorOf(kZRTrendUp);
    if (text.startsWith(QLatin1Char('-')))
        return ZRTrendColor::colorOf(kZRTrendDown);
    return paintTokenColor("ct-text-h1");
}

// Statuses 1 to 4 map to kRisks[0] to kRisks[3], so status 3 reads index 2 and gives text 60054 in
// the highlight colour. The range test must stay ahead of the lookup; anything outside it, 0
// included, shows "--".
ZRAccountOverviewWidget::MetricItem ZRAccountOverviewWidget::riskStatusItem(int riskStatus) const
{
    struct Risk
    {
        unsigned int textId;
        const char *token;
    };
    static constexpr Risk kRisks[4] = {{60052, "ct-text-trends-green"},
                                       {60053, "ct-text-link"},
                                       {60054, "ct-text-highlight"},
                                       {60055, "ct-text-warn"}};
    if (riskStatus < 1 || riskStatus > 4)
        return {IZRLang::tr(60047), QStringLiteral("--"), paintTokenColor("ct-text-h1")};
    const Risk &risk = kRisks[riskStatus - 1];
    return {IZRLang::tr(60047), IZRLang::tr(risk.textId), paintTokenColor(risk.token)};
}

// The list is in reading order, three items to a row, because drawMetricRows takes item row * 3 +
// k. Moving an entry moves its cell. The two profit figures are formatted first since their colour
// is derived from the resulting text.
QList<ZRAccountOverviewWidget::MetricItem> ZRAccountOverviewWidget::standardMetricItems() const
{
    const ZRAssetsDetailSummary &a = d->assets;
    const QColor h1 = paintTokenColor("ct-text-h1");
    const QString holding = displayAmount(a.holdingProfitLoss, true);
    const QString today = displayAmount(a.todayProfitLoss, true);
    return {
        {IZRLang::tr(60042), displayAmount(a.stockMarketValue, false), h1},
        {IZRLang::tr(60288), holding, signColor(holding)},
        {IZRLang::tr(60289), today, signColor(today)},
        {IZRLang::tr(60045), displayAmount(a.cashPurchasingPower, false), h1},
        {IZRLang::tr(60046), displayAmount(a.maxPurchasingPower, false), h1},
        riskStatusItem(a.riskStatus),
        {IZRLang::tr(60048), displayAmount(a.availableBalance, false), h1},
        {IZRLang::tr(60049), displayAmount(a.frozenBalance, false), h1},
        {IZRLang::tr(60050), displayAmount(a.excessLiquidity, false), h1},
    };
}

// Two rows of three for account type 2. The blank last entry fills the sixth cell, so that
// drawMetricRows can read index 5 without a special case.
QList<ZRAccountOverviewWidget::MetricItem> ZRAccountOverviewWidget::compactMetricItems() const
{
    const ZRAssetsDetailSummary &a = d->assets;
    const QColor h1 = paintTokenColor("ct-text-h1");
    return {
        {IZRLang::tr(60045), displayAmount(a.cashPurchasingPower, false), h1},
        {IZRLang::tr(60046), displayAmount(a.maxPurchasingPower, false), h1},
        {IZRLang::tr(60050), displayAmount(a.excessLiquidity, false), h1},
        {IZRLang::tr(60048), displayAmount(a.availableBalance, false), h1},
        {IZRLang::tr(60049), displayAmount(a.frozenBalance, false), h1},
        {},
    };
}

// The three cells are in the order of the headers in drawCurrencyBlock. Codes are compared without
// regard to case, because currencyRows() hands out upper case while the record keeps the codes as
// received.
std::array<QString, 3> ZRAccountOverviewWidget::cashRowFor(const QString &code) const
{
    const auto format = [](const std::string &amount) {
        return QString::fromStdString(ZRBizUtils::formatAmount(amount, false, "--"));
    };
    for (const ZRCashCurrencyItem &item : d->assets.cashCurrencyList)
        if (QString::fromStdString(item.currency).compare(code, Qt::CaseInsensitive) == 0)
            return {format(item.totalCash), format(item.availableWithdraw), format(item.cashPurchasingPower)};
    // A currency absent from the cash list is shown as a zero balance, not as "--". The zero goes
    // through the same formatter, so it looks like the other cells.
    const QString zero = format("0.00");
    return {zero, zero, zero};
}

// Reads the summary reply, whereas availableBalanceText() reads the detail reply. The two figures
// can thus come from requests that finished at different times.
QString ZRAccountOverviewWidget::totalAssetsText() const
{
    return paintMasked(m_amountVisible, displayAmount(d->summary.totalAssets, false));
}

QString ZRAccountOverviewWidget::availableBalanceText() const
{
    return paintMasked(m_amountVisible, displayAmount(d->assets.availableBalance, false));
}

// Each paint shows one of four views below the title: failure, loading, data or empty. The order
// of the tests matters, as several of the flags can hold at once.
void ZRAccountOverviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The draw methods read their rectangles from the layout cache, so it has to be rewritten
    // before the first of them runs.
    recomputeLayout();
    drawPanelTitle(painter);
    // Only the title is painted in this case; the rest of the failure view is the child widget
    // d->failureView.
    if (isFailureView())
        return;
    // Tested before hasData because one reply alone sets hasData. While the other is still
    // awaited, loadingView stays set and only the frames are drawn, so half-filled cards do not
    // appear.
    if (d->loadingView)
        drawCardFrames(painter);
    else if (d->hasData) {
        drawAccountRow(painter);
        drawSummaryRow(painter);
        drawAccountCards(painter);
        drawQuickActions(painter, d->quickActionsTop);
    } else {
        drawEmptyState(painter);
    }
}

void ZRAccountOverviewWidget::drawPanelTitle(QPainter &painter) const
{
    const QFont f = widgetFont(16, 600);
    const QFontMetrics metrics(f);
    painter.setFont(f);
    painter.setPen(paintTokenColor("ct-text-h1"));
    painter.drawText(16, paintCentredBaseline(metrics, 0, 40), IZRLang::tr(60039));
}

void ZRAccountOverviewWidget::drawAccountRow(QPainter &painter) const
{
    const QRect &R = d->accountRowRect;
    const QFont f = widgetFont(18, 600);
    const QFontMetrics metrics(f);
    painter.setFont(f);
    painter.setPen(paintTokenColor("ct-text-h1"));
    // Width left for the name after its indent of 20 and the count label. With a row of 300 and a
    // label of 30 it is 250. The name is elided before the count gives way, and a very narrow row
    // ends at 0 instead of going negative.
    const int room = std::max(0, std::max(0, R.width() - 20) - countLabelWidth());
    QString text = accountText();
    if (metrics.horizontalAdvance(text) > room)
        text = metrics.elidedText(text, Qt::ElideRight, room);
    // Capped again because the ellipsis alone can be wider than the room, and the count is
    // positioned from this width.
    const int textWidth = std::min(metrics.horizontalAdvance(text), room);
    painter.drawText(QRect(R.left() + 20, R.top(), textWidth, R.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    const int count = accountTypeCount();
    if (count > 0) {
        const QString countText = QStringLiteral("(%1)").arg(count);
        // The offset of 24 is the name's indent of 20 plus a gap of 4, so the count follows the
        // drawn name directly, elided or not.
        painter.drawText(QRect(R.left() + textWidth + 24, R.top(), metrics.horizontalAdvance(countText), R.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, countText);
    }
}

void ZRAccountOverviewWidget::drawSummaryRow(QPainter &painter) const
{
    const QRect &label = d->summaryLabelRect;
    const QFont title = widgetFont(18, 600);
    painter.setFont(title);
    painter.setPen(paintTokenColor("ct-text-h1"));
    painter.drawText(label.left(), paintCentredBaseline(QFontMetrics(title), label.top(), label.height()),
                     IZRLang::tr(60281));

    const QFont code = widgetFont(12, 400);
    painter.setFont(code);
    painter.setPen(paintTokenColor("ct-text-h2"));
    // The code starts at the left edge of its own hit rectangle, which keeps the painted text and
    // the clickable area together.
    painter.drawText(currencyHitRectInLayout().left(),
                     paintCentredBaseline(QFontMetrics(code), label.top(), label.height()), d->currency);

    const QFont amount = zrNumberFont(28, 600);
    painter.setFont(amount);
    painter.setPen(paintTokenColor("ct-text-h1"));
    // The amount hangs from the top of its rectangle: adding the ascent turns that top into the
    // baseline drawText expects.
    painter.drawText(d->summaryAmountRect.left(), d->summaryAmountRect.top() + QFontMetrics(amount).ascent(),
                     totalAssetsText());
}

// Used both under the loading view and under the filled cards. Pen and brush are saved and
// restored so that the caller's text settings survive.
void ZRAccountOverviewWidget::drawCardFrames(QPainter &painter) const
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(paintTokenColor("ct-line-h4"), 1));
    for (const QRect &rect : d->cardRects)
        if (rect.isValid())
            painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.restore();
}

void ZRAccountOverviewWidget::drawAccountCards(QPainter &painter) const
{
    drawCardFrames(painter);
    // Indexed by card, so the order has to match the rectangle arrays in the layout cache and the
    // card constants tested below.
    const ZRAssetsBreakdownItem *records[3] = {&d->summary.breakdown.universal, &d->summary.breakdown.virtualAssets,
                                               &d->summary.breakdown.option};
    const QColor h1 = paintTokenColor("ct-text-h1");
    const QColor h2 = paintTokenColor("ct-text-h2");
    const QFont f14 = widgetFont(14, 400);
    const QFontMetrics m14(f14);
    // Height of the caption line, at least 20. With a font height of 19, L is 20 and the amount
    // line starts 28 below the top of the amount rectangle.
    const int L = std::max(20, m14.height());
    for (int card = 0; card < 3; ++card) {
        const QRect &H = d->cardHeaderRects[card];
        const QFont f16 = widgetFont(16, 400);
        const QFontMetrics m16(f16);
        painter.setFont(f16);
        painter.setPen(h1);
        // Only the universal card's title depends on the account type: 1 and 2 have their own
        // texts, and any other value, including the initial 0, falls through to 60058.
        const unsigned int titleId =
            card == kVirtual ? 60283 : card == kUsPro ? 60284 : d->accountType == 1 ? 60057
                                                             : d->accountType == 2 ? 60056
                                                                                   : 60058;
        // Holding back 80 pixels leaves space for the indent before the title and the account tail
        // after it. A header 300 wide allows a title of 220.
        const QString title = m16.elidedText(IZRLang::tr(titleId), Qt::ElideRight, std::max(0, H.width() - 80));
        const int baseline = paintCentredBaseline(m16, H.top(), H.height());
        painter.drawText(H.left() + 20, baseline, title);
        const QString tail = paintAccountTail(cardTailSource(card));
        if (!tail.isEmpty())
            painter.drawText(H.left() + m16.horizontalAdvance(title) + 24, baseline,
                             QLatin1Char('(') + tail + QLatin1Char(')'));

        // A card that is not open shows a link and, if it has one, a hint in place of its amounts.
        // The early continue matters, since the amount code below assumes an open card.
        if (!accountOpenState(card)) {
            painter.setFont(f14);
            const QString link = IZRLang::tr(60285);
            const int w = m14.horizontalAdvance(link);
            painter.drawText(QRect(H.right() - 26 - w, H.top(), w, H.height()), Qt::AlignRight | Qt::AlignVCenter,
                             link);
            const QRect &hint = d->cardHintRects[card];
            if (hint.isValid() && kPaintCardHintIds[card] != 0) {
                painter.setPen(h2);
                painter.drawText(hint, Qt::AlignLeft | Qt::AlignVCenter,
                                 m14.elidedText(IZRLang::tr(kPaintCardHintIds[card]), Qt::ElideRight, hint.width()));
            }
            continue;
        }

        const QRect &A = d->cardAmountRects[card];
        painter.setFont(f14);
        painter.setPen(h2);
        painter.drawText(A.left(), A.top() + m14.ascent(),
                         IZRLang::tr(60282) + QChar(0x00B7) + d->currency);
        const QFont n18 = zrNumberFont(18, 400);
        painter.setFont(n18);
        painter.setPen(h1);
        painter.drawText(A.left(), A.top() + L + 8 + QFontMetrics(n18).ascent(),
                         paintMasked(m_amountVisible, displayAmount(records[card]->totalAssets, false)));
        // The other cards end with their total. The profit column, metric strip and expandable
        // rows belong to the universal card alone.
        if (card != kUniversal)
            continue;

        const QString today = paintMasked(m_amountVisible, displayAmount(records[card]->todayProfitLoss, true));
        // The profit column is at least 88 wide and grows with its text, but leaves 88 for the
        // total. With a width of 260 and text of 120 it is 128. With 200 and 150 the wanted 158 is
        // cut to 112, and paintFitNumber then has to shrink or elide the text.
        const int c = std::min(std::max(88, QFontMetrics(n18).horizontalAdvance(today) + 8), A.width() - 88);
        const int x = A.left() + A.width() - c;
        painter.setFont(f14);
        painter.setPen(h2);
        painter.drawText(x, A.top() + m14.ascent(), IZRLang::tr(60044));
        const FittedNumber fitted = paintFitNumber(today, c);
        painter.setFont(fitted.font);
        // While amounts are hidden the colour is neutral as well, as green or red would still tell
        // a gain from a loss.
        painter.setPen(m_amountVisible ? signColor(today) : h1);
        painter.drawText(x, A.top() + L + 8 + QFontMetrics(fitted.font).ascent(), fitted.text);

        const QRect &R = d->cardMetricRects[kUniversal];
        if (R.isValid()) {
            // Kept unmasked because signColor needs its sign. The mask is applied to the text
            // separately when the item is built.
            const QString holding = displayAmount(d->summary.holdingProfitLoss, true);
            const MetricItem risk = riskStatusItem(d->summary.riskStatus);
            const MetricItem items[3] = {
                {IZRLang::tr(60042), paintMasked(m_amountVisible, displayAmount(d->summary.stockMarketValue, false)),
                 h1},
                {IZRLang::tr(60043), paintMasked(m_amountVisible, holding), m_amountVisible ? signColor(holding) : h1},
                risk,
            };
            const int cw = R.width() / 3;
            const QFont f12 = widgetFont(12, 400);
            const QFontMetrics m12(f12);
            // Height of the largest size paintFitNumber can return for a value. It serves as a
            // common line height for all three columns.
            const int N16 = QFontMetrics(zrNumberFont(16, 400)).height();
            for (int k = 0; k < 3; ++k) {
                const int cx = R.left() + k * cw;
                painter.setFont(f12);
                painter.setPen(h2);
                painter.drawText(cx, R.top() + m12.ascent() + 6, items[k].label);
                const FittedNumber value = paintFitNumber(items[k].value, cw - 8);
                const QFontMetrics vm(value.font);
                painter.setFont(value.font);
                painter.setPen(items[k].color);
                // Centres the value in that common line, so columns with different font sizes stay
                // level. If N16 is 22 and the chosen font is 16 high, the value moves down by 3.
                painter.drawText(cx, R.top() + m12.height() + 10 + (N16 - vm.height()) / 2 + vm.ascent(), value.text);
            }
        }
        // A valid metric rectangle is the switch for the expanded part; the currency block is
        // drawn along with it and has no test of its own.
        if (d->metricRowsRect.isValid()) {
            drawMetricRows(painter, d->metricRowsRect.top());
            drawCurrencyBlock(painter, d->currencyBlockRect.top());
        }
    }
}

// The cell is a label band of 20 and a value band of 22, which add up to the returned 42. The
// value is centred in its band, so a shrunken font does not shift the row.
int ZRAccountOverviewWidget::drawMetricCell(QPainter &painter, int x, int y, int width, const MetricItem &item) const
{
    const QFont f12 = widgetFont(12, 400);
    const QFontMetrics m12(f12);
    painter.setFont(f12);
    painter.setPen(paintTokenColor("ct-text-h2"));
    painter.drawText(x, y + m12.ascent(), m12.elidedText(item.label, Qt::ElideRight, width));
    const FittedNumber value = paintFitNumber(item.value, width - 8);
    const QFontMetrics vm(value.font);
    painter.setFont(value.font);
    painter.setPen(item.color);
    painter.drawText(x, y + 20 + (22 - vm.height()) / 2 + vm.ascent(), value.text);
    return 42;
}

int ZRAccountOverviewWidget::drawMetricRows(QPainter &painter, int y) const
{
    // The list chosen here and the row count below depend on the same account type and must agree:
    // two rows read six items, three rows read nine, and at() does not tolerate an index past the
    // end.
    QList<MetricItem> items = d->accountType == 2 ? compactMetricItems() : standardMetricItems();
    if (!m_amountVisible) {
        const QColor h1 = paintTokenColor("ct-text-h1");
        for (MetricItem &item : items)
            if (!item.label.isEmpty() || !item.value.isEmpty()) {
                item.value = kMaskedAmount;
                item.color = h1;
            }
    }
    y += 4;
    const int c = std::max(1, d->metricRowsRect.width() / 3);
    const int rows = d->accountType == 2 ? 2 : 3;
    for (int row = 0; row < rows; ++row) {
        for (int k = 0; k < 3; ++k)
            drawMetricCell(painter, d->metricRowsRect.left() + k * c, y, c, items.at(row * 3 + k));
        // A row is the cell height of 42 plus a gap of 16. Starting from y, two rows return y + 4
        // + 116 and three return y + 4 + 174.
        y += 58;
    }
    return y;
}

// Draws one header line and then a row for each code of currencyRows(), in that order. The
// currency menu uses the same list, so both offer the same currencies.
int ZRAccountOverviewWidget::drawCurrencyBlock(QPainter &painter, int y) const
{
    const QRect &block = d->currencyBlockRect;
    const int c = std::max(1, block.width() / 3);
    const QFont f12 = widgetFont(12, 400);
    const QFontMetrics m12(f12);
    painter.setFont(f12);
    painter.setPen(paintTokenColor("ct-text-h2"));
    const QString headers[3] = {IZRLang::tr(30103) + QLatin1Char('/') + IZRLang::tr(60048), IZRLang::tr(60051),
                                IZRLang::tr(60045)};
    for (int k = 0; k < 3; ++k)
        painter.drawText(block.left() + k * c, y + m12.ascent(), m12.elidedText(headers[k], Qt::ElideRight, c));
    painter.setPen(paintTokenColor("ct-text-h1"));
    int rowY = y + 20;
    for (const QString &code : currencyRows()) {
        const std::array<QString, 3> cells = cashRowFor(code);
        for (int k = 0; k < 3; ++k) {
            const QString text = paintMasked(m_amountVisible, cells[k]);
            // The first column starts 20 further right, so its text gets 28 less than the column
            // width and the others 8 less. For a column of 100 that is 72 and 92.
            const FittedNumber value = paintFitNumber(text, std::max(1, k == 0 ? c - 28 : c - 8));
            const QFontMetrics vm(value.font);
            painter.setFont(value.font);
            painter.drawText(k == 0 ? block.left() + 20 : block.left() + k * c,
                             rowY + (22 - vm.height()) / 2 + vm.ascent(), value.text);
        }
        rowY += 26;
    }
    // Rows are 26 apart, of which 4 is gap, and the gap after the last one is taken off. Three
    // rows return y + 20 + 78 - 4 = y + 94.
    return rowY - 4;
}

// The circles and labels take their places from the layout; y is used only to compute the returned
// bottom edge.
int ZRAccountOverviewWidget::drawQuickActions(QPainter &painter, int y) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(paintTokenColor("ct-block-reverse"));
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(quickCircleRectInLayout(i));
    painter.restore();
    const QFont f12 = widgetFont(12, 400);
    const QFontMetrics m12(f12);
    painter.setFont(f12);
    painter.setPen(paintTokenColor("ct-text-h1"));
    for (int i = 0; i < 3; ++i) {
        const QRect circle = quickCircleRectInLayout(i);
        const QString label = IZRLang::tr(kPaintQuickLabelIds[i]);
        const int w = std::min(m12.horizontalAdvance(label), std::max(80, width() - 32));
        // Centres the label on the circle but keeps 16 pixels free on both sides of the widget.
        // With a circle at 20 and a label of 80, the centred x of -2 becomes 16. The inner max
        // keeps the upper bound from dropping below 16, which std::clamp requires.
        const int x = std::clamp(circle.left() + 18 - w / 2, 16, std::max(16, width() - 16 - w));
        painter.drawText(QRect(x, circle.bottom() + 6, w, m12.height()), Qt::AlignHCenter | Qt::AlignTop,
                         m12.elidedText(label, Qt::ElideRight, w));
    }
    return y + m12.height() + 58;
}

void ZRAccountOverviewWidget::drawEmptyState(QPainter &painter) const
{
    const QFont f = widgetFont(16, 400);
    painter.setFont(f);
    painter.setPen(paintTokenColor("ct-text-h3"));
    IZRTradeDataService *service = IZRTradeDataService::instance();
    // The condition groups as (no service or service ready). Only a service that exists but is not
    // ready yet gets the explanatory text.
    const QString text = !service || service->isReady() ? QStringLiteral("--") : IZRLang::tr(60059);
    painter.drawText(rect(), Qt::AlignCenter, text);
}
