// The order form's per-quote update and the confirmation's paint, in the
// shipped light skin. Update: the owner's texts (price, quantity, amount,
// three funds figures, commission tag) and submit state with a synchronous
// repaint, against a QFormLayout of QLabels and QLineEdits taking the same
// texts. Paint: the hand-painted confirmation at 520 × 411 against a
// QFormLayout of QLabels with the same texts, both through QWidget::render.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"

#include <QApplication>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

namespace {

// Each benchmark builds its view and its stock-widget anchor once, before the loop, and then hands
// PairedRun two lambdas per iteration, the view's work first and the anchor's second. In the
// update benchmark quoteTexts turns a running tick number into one set of strings, and both
// lambdas walk the same tick range, so they show identical texts. The paint benchmark sets its
// texts once and renders both widgets into one shared image. The skin session has to exist before
// the widgets and outlive them, so it is the first local of each function.
constexpr int kQuoteUpdates = 50;
constexpr int kConfirmPaints = 50;

// The texts of one quote tick: the price moves a tick at a time.
struct QuoteTexts
{
    QString price;
    QString quantity;
    QString amount;
    QString cash;
    QString sellable;
    QString maxBuy;
    QString tag;
    bool submitEnabled;
};

// The strings depend on the tick alone, so the two sides can each rebuild a tick and get the same
// result. Prices repeat after 40 ticks, quantities after 3, and submit is disabled on each fifth
// tick, starting with tick 0.
QuoteTexts quoteTexts(int tick)
{
    // Prices are whole thousandths, which keeps the texts free of floating-point rounding. Tick 4
    // gives 423200 + 800 = 424000, split into 424 and 0; padding the remainder to three digits
    // makes it "424.000" instead of "424.0".
    const int price = 423200 + (tick % 40) * 200;
    const QString priceText = QStringLiteral("%1.%2").arg(price / 1000).arg(price % 1000, 3, 10, QLatin1Char('0'));
    const qint64 amount = qint64(price) * 100;
    return {priceText,
            QString::number(100 + (tick % 3) * 100),
            QStringLiteral("%1.%2").arg(amount / 1000).arg(amount % 1000, 3, 10, QLatin1Char('0')),
            QString::number(1200 - tick % 7),
            QStringLiteral("500"),
            QString::number(2400 - tick % 11),
            tick % 2 ? QStringLiteral("Commission-free") : QStringLiteral("Rebate"),
            tick % 5 != 0};
}

void BM_OrderFormQuoteUpdateVersusFormLayout(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    ZROrderPanelView view;
    view.show();

    // The anchor's children are parented to it or placed in its layout, so they are freed with
    // this stack widget.
    QWidget anchor;
    auto *form = new QFormLayout(&anchor);
    auto *price = new QLineEdit(&anchor);
    auto *quantity = new QLineEdit(&anchor);
    QLabel *labels[5];
    for (QLabel *&label : labels)
        label = new QLabel(&anchor);
    auto *tag = new QLabel(&anchor);
    auto *submit = new QPushButton(QStringLiteral("Buy"), &anchor);
    form->addRow(QStringLiteral("Price"), price);
    form->addRow(QStringLiteral("Quantity"), quantity);
    form->addRow(QStringLiteral("Amount"), labels[0]);
    form->addRow(QStringLiteral("Tag"), tag);
    form->addRow(QStringLiteral("Cash"), labels[1]);
    form->addRow(QStringLiteral("Sellable"), labels[2]);
    form->addRow(QStringLiteral("Max"), labels[3]);
    form->addRow(submit);
    // Equal sizes give both sides the same area to repaint. The pending show, layout and first
    // paint events are then handled here, so they don't land in the first timed run.
    anchor.resize(view.size());
    anchor.show();
    QCoreApplication::processEvents();

    int tick = 0;
    zrbench::PairedRun pair(state, kQuoteUpdates);
    for (auto _ : state) {
        // The start is copied before the tick advances, so both lambdas cover the same range:
        // ticks 0 to 49 in the first iteration, 50 to 99 in the second.
        const int first = tick;
        tick += kQuoteUpdates;
        pair.run(
            [&] {
                for (int i = first; i < first + kQuoteUpdates; ++i) {
                    // The formatting is done inside both lambdas, so its cost weighs equally on
                    // each side.
                    const QuoteTexts t = quoteTexts(i);
                    view.setPriceText(t.price);
                    view.setQuantityText(t.quantity);
                    view.setAmountText(t.amount);
                    view.setCashBuyText(t.cash);
                    view.setPositionSellText(t.sellable);
                    view.setMaxBuyText(t.maxBuy);
                    view.setCommissionTag(t.tag);
                    view.setSubmitEnabled(t.submitEnabled);
                    // A changed text can post a layout request. Delivering only that event type
                    // places the children before the paint and leaves other posted events queued.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    // repaint() paints before it returns; update() would let the 50 ticks merge
                    // into fewer paints.
                    view.repaint();
                }
            },
            [&] {
                for (int i = first; i < first + kQuoteUpdates; ++i) {
                    const QuoteTexts t = quoteTexts(i);
                    price->setText(t.price);
                    quantity->setText(t.quantity);
                    labels[0]->setText(t.amount);
                    labels[1]->setText(t.cash);
                    labels[2]->setText(t.sellable);
                    labels[3]->setText(t.maxBuy);
                    tag->setText(t.tag);
                    submit->setEnabled(t.submitEnabled);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    anchor.repaint();
                }
            });
    }
}
BENCHMARK(BM_OrderFormQuoteUpdateVersusFormLayout)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OrderConfirmPaintVersusFormLayout(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    ZROrderConfirmView view;
    // Rows are addressed by position below: the view's setters take the values of rows 1 to 7,
    // while the anchor shows the label and value of all eight. Reordering the list means changing
    // those indexes too.
    const QList<std::pair<QString, QString>> rows = {
        {IZRLang::tr(60170), IZRLang::tr(60094)},
        {IZRLang::tr(60143), QStringLiteral("Limit order")},
        {IZRLang::tr(60142), QStringLiteral("Regular hours")},
        {IZRLang::tr(60144), QStringLiteral("423.200 HKD")},
        {IZRLang::tr(60145), QStringLiteral("100 shares")},
        {IZRLang::tr(60179), QStringLiteral("Day")},
        {IZRLang::tr(60253), QStringLiteral("Cash account ·8821 (HKD)")},
        {IZRLang::tr(60197), QStringLiteral("42,320.00 HKD")},
    };
    view.setSecurityText(QStringLiteral("Tencent Holdings 00700.HK"));
    view.setTypeValue(rows[1].second);
    view.setSessionValue(rows[2].second);
    view.setPriceValue(rows[3].second);
    view.setQuantityValue(rows[4].second);
    view.setPeriodValue(rows[5].second);
    view.setAccountValue(rows[6].second);
    view.setTotalValue(rows[7].second);

    QWidget anchor;
    auto *form = new QFormLayout(&anchor);
    form->addRow(new QLabel(QStringLiteral("Tencent Holdings 00700.HK"), &anchor));
    for (const auto &[label, value] : rows)
        form->addRow(new QLabel(label, &anchor), new QLabel(value, &anchor));
    form->addRow(new QLabel(IZRLang::tr(60211), &anchor));
    form->addRow(new QLabel(IZRLang::tr(60021), &anchor), new QLabel(IZRLang::tr(60156), &anchor));
    anchor.setFixedSize(view.size());
    // The anchor is never shown, so its layout is activated by hand; the children then have their
    // places before the first timed render.
    form->activate();

    // Both sides draw into the same image, sized from the view, so the pixel format and target
    // area are equal. It is not cleared between renders.
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    zrbench::PairedRun pair(state, kConfirmPaints);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kConfirmPaints; ++i)
                    view.render(&target);
            },
            [&] {
                for (int i = 0; i < kConfirmPaints; ++i)
                    anchor.render(&target);
            });
    }
    // Reported beside the time, because a change in the view's height also changes how much is
    // painted.
    state.counters["height"] = view.height();
}
BENCHMARK(BM_OrderConfirmPaintVersusFormLayout)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
