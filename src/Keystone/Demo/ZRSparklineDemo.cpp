/*
 * Builds a grid with one row per requested code: a label, a list-size sparkline and a grid-size
 * one. Each row sends its own day-minute request, and the answer fills both lines of that row. The
 * pairs also go into m_sparklines, where the state's reached check looks for lines still without
 * values, so createWindow has to run before that check can tell anything.
 */
#include "Keystone/Demo/ZRSparklineDemo.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRSparkline.h"

#include <QGridLayout>
#include <QPainter>
#include <QWidget>

namespace {

// The day's minute prices around the previous close.
void fillSparklines(const ZRHistoryMinData &day, const QList<QPointer<ZRSparkline>> &sparklines)
{
    const QList<double> values = day.drawnPrices();
    const double reference = day.drawnPreviousClose();
    // A day without prices ends on the reference itself, so its trend is flat. With a reference of
    // 100, a last price of 101 gives kUp and 99 gives kDown.
    const double last = values.isEmpty() ? reference : values.last();
    const ZRSparkline::Trend trend =
        last > reference ? ZRSparkline::kUp : (last < reference ? ZRSparkline::kDown : ZRSparkline::kFlat);
    for (const QPointer<ZRSparkline> &spark : sparklines) {
        if (spark)
            spark->setSeries(values, reference, trend);
    }
}

// The card colour of the current skin behind the lines.
class SparklineStrip : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-card")));
    }
};

} // namespace

QWidget *ZRSparklineDemo::createWindow(const QStringList &arguments)
{
    QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    if (codes.isEmpty())
        codes = QStringLiteral("hk00700,hk09988,usAAPL,usTSLA,sh600000");
    auto *window = new SparklineStrip;
    window->setWindowTitle(QStringLiteral("Sparklines"));
    // The colour is looked up on each paint, so a skin change needs a repaint and nothing else.
    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged, [window](ZRMsgId, std::shared_ptr<ZRMessageBody>) { window->update(); }, window);
    auto *grid = new QGridLayout(window);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    int row = 0;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto *label = new ZRLabel(window);
        label->setText(code);
        label->setTextColorKey(QStringLiteral("ct-text-h1"));
        auto *list = new ZRSparkline(window);
        auto *tile = new ZRSparkline(window);
        tile->setSize(ZRSparkline::kGrid);
        list->setFixedWidth(100);
        tile->setFixedWidth(56);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        grid->addWidget(tile, row, 2, Qt::AlignVCenter);
        ++row;
        const QList<QPointer<ZRSparkline>> pair{list, tile};
        m_sparklines.append(pair);
        if (service) {
            // The callback holds its own copy of the guarded pair and does not touch the demo
            // object, so an answer that comes after the widgets are gone finds null pointers and
            // does nothing.
            service->requestDayMinute(
                code,
                [pair](bool ok, const ZRHistoryMinData &day) {
                    // After a failed request, lines that are still empty keep the state from being
                    // reached.
                    if (ok)
                        fillSparklines(day, pair);
                },
                1, QStringLiteral("intraday"));
        }
    }
    // By now row is the number of rows, so the stretch goes to the empty row below the last one.
    // The five default codes give a height of 60 + 5 * 52 = 320.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    window->resize(360, 60 + row * 52);
    return window;
}

QList<ZRDemo::State> ZRSparklineDemo::states()
{
    State lines;
    lines.name = QStringLiteral("sparklines");
    lines.reached = [this] {
        for (const QPointer<ZRSparkline> &spark : std::as_const(m_sparklines)) {
            if (spark && spark->values().isEmpty())
                return false;
        }
        return true;
    };
    return {lines};
}
