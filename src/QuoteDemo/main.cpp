// zr-quote-demo --watchlist [--rows N] [--screenshot FILE --skin white|black
//                --state rows|compact|loading|failed|empty]
//
// The watch-list widget over a fake feed: three groups as tabs, generated
// Hong Kong and US rows with sparklines and metrics whose prices move twice a
// second (a moved price flashes). Tabs switch the group; sorting, reordering
// and the row menu print what they ask for. With --screenshot the widget is
// shown in the given skin and state, saved as FILE, and the program quits.
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRandomGenerator>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr auto kDemoFeature = ZRWatchListWidget::Feature::kWatchList;

// Generated rows with prices in thousandths, moved by the fake feed; group 3 is empty.
class FakeWatchListFeed : public QObject
{
public:
    // The fixed seed makes runs with the same row count start from the same rows. The constructor
    // publishes nothing: the widget stays empty until publish() is called.
    FakeWatchListFeed(ZRWatchListWidget *widget, int rows)
        : m_widget(widget)
        , m_random(20260101)
    {
        for (int i = 0; i < rows; ++i) {
            Line line;
            // Every third row is a US one: i = 0, 1, 2 give hk00700, hk00701, usDEMO2. The prefix
            // is what inGroup() and snapshotOf() later tell the market by.
            line.code = i % 3 == 2 ? QStringLiteral("usDEMO%1").arg(i) : QStringLiteral("hk%1").arg(700 + i, 5, 10, QLatin1Char('0'));
            line.name = i % 3 == 2 ? QStringLiteral("Demo Corp %1").arg(i) : QStringLiteral("演示股份%1").arg(i);
            // Ranges from 20000 to 499999, that is 20.000 to 499.999. It is never zero, which the
            // division in snapshotOf() relies on.
            line.preClose = 20000 + qint64(m_random.bounded(480000));
            // Opened somewhere within 5% of the previous close.
            line.price = line.preClose + line.preClose * (qint64(m_random.bounded(1001)) - 500) / 10000;
            // 120 points on a sine of 2% around the previous close, plus up to 0.1% noise; i % 5
            // varies the wave length between rows. Values are in whole currency units, not
            // thousandths.
            for (int m = 0; m < 120; ++m)
                line.series.append(double(line.preClose) / 1000 * (1 + 0.02 * std::sin(m / (7.0 + i % 5)) + 0.001 * m_random.generateDouble()));
            m_lines.append(line);
        }
        // The group is stored before publishing, so the selected tab and the rows in the new model
        // agree.
        QObject::connect(widget, &ZRWatchListWidget::groupSelected, widget, [this](int id) {
            m_group = id;
            publish();
        });
        // This and the next two requests are only printed; m_lines keeps its order, so the next
        // publish() sends the rows as before.
        QObject::connect(widget, &ZRWatchListWidget::sortRequested, widget, [](int metric, bool ascending) {
            std::printf("sortRequested metric=%d ascending=%d\n", metric, int(ascending));
        });
        QObject::connect(widget, &ZRWatchListWidget::orderRequested, widget, [](const QStringList &codes) {
            std::printf("orderRequested %s\n", qPrintable(codes.join(QLatin1Char(','))));
        });
        QObject::connect(widget, &ZRWatchListWidget::tradeRequested, widget, [](const QString &code) {
            std::printf("tradeRequested %s\n", qPrintable(code));
        });
    }

    // Moves about a third of the prices, then publishes all rows again, moved or not.
    void tick()
    {
        for (Line &line : m_lines) {
            const qint64 before = line.price;
            // The step is -20 to 20 thousandths and the floor is 1: a price of 5 with a step of
            // -20 becomes 1, not -15.
            if (m_random.bounded(3) == 0)
                line.price = std::max<qint64>(1, line.price + qint64(m_random.bounded(41)) - 20);
            // Compared by value, so a drawn step of 0 does not flash. It is set anew for each
            // line, which also clears the flash of the tick before.
            line.flash = line.price != before;
        }
        publish();
    }

    // Takes effect with the next publish().
    void selectGroup(int id) { m_group = id; }

    // Builds the whole view model afresh from m_lines and m_group. Counts cover every tab, not
    // just the selected one: 40 rows give 40, 27, 13 and 0.
    void publish()
    {
        ZRWatchListViewModel model;
        const QList<std::pair<int, QString>> groups{{0, QStringLiteral("全部")}, {1, QStringLiteral("港股")}, {2, QStringLiteral("美股")}, {3, QStringLiteral("观察")}};
        for (const auto &[id, name] : groups) {
            ZRWatchListGroupTab tab;
            tab.id = id;
            tab.name = name;
            tab.selected = id == m_group;
            for (const Line &line : std::as_const(m_lines))
                tab.count += inGroup(line, id) ? 1 : 0;
            model.groups.append(tab);
        }
        // Counts the rows shown, not the position in m_lines, so the first two rows of whichever
        // group is selected are pinned: usDEMO2 is pinned under group 2 but not under group 0,
        // where hk00700 and hk00701 come first.
        int index = 0;
        for (const Line &line : std::as_const(m_lines)) {
            if (!inGroup(line, m_group))
                continue;
            model.rows.append(snapshotOf(line, index++ < 2));
        }
        m_widget->setViewModel(kDemoFeature, model);
    }

private:
    // The constructor fixes code, name, preClose and series; tick() changes only price and flash.
    struct Line
    {
        QString code;
        QString name;
        qint64 preClose = 0;
        qint64 price = 0;
        QList<double> series;
        bool flash = false;
    };

    static bool inGroup(const Line &line, int group)
    {
        if (group == 3) // an empty user group
            return false;
        // Group 1 takes the lines with the hk prefix; group 2 makes the left side false and so
        // takes those without it.
        return group == 0 || (group == 1) == line.code.startsWith(QLatin1String("hk"));
    }

    // 20050 becomes "20.050". The value must not be negative, as the remainder would carry a
    // second sign; callers pass a price or an absolute change.
    static QString thousandths(qint64 value)
    {
        return QStringLiteral("%1.%2").arg(value / 1000).arg(value % 1000, 3, 10, QLatin1Char('0'));
    }

    ZRWatchListRowSnapshot snapshotOf(const Line &line, bool pinned) const
    {
        ZRWatchListRowSnapshot row;
        row.code = line.code;
        row.name = line.name;
        row.marketKind = line.code.startsWith(QLatin1String("hk")) ? 6u : 7u;
        row.priceText = thousandths(line.price);
        const qint64 change = line.price - line.preClose;
        // Integer division cuts towards zero: a close of 20000 and a price of 20250 give 125,
        // shown as "+1.25%".
        const qint64 basisPoints = change * 10000 / line.preClose;
        // The sign is taken from change and the digits from absolute values; otherwise -50 basis
        // points would lose its sign, as -50 / 100 is 0.
        row.changeText = QStringLiteral("%1%2.%3%").arg(change > 0 ? QStringLiteral("+") : (change < 0 ? QStringLiteral("-") : QString()))
                             .arg(std::abs(basisPoints) / 100)
                             .arg(std::abs(basisPoints) % 100, 2, 10, QLatin1Char('0'));
        row.trend = change > 0 ? 1 : (change < 0 ? 2 : 0);
        row.sparkSeries = line.series;
        // Same unit as sparkSeries, so the base line and the curve share one scale.
        row.sparkBase = double(line.preClose) / 1000;
        // Both lists have 18 slots addressed by metric index; slots not set below stay an empty
        // text and no trend.
        row.metricTexts = QStringList(18);
        row.metricTrends = QList<std::optional<int>>(18);
        row.metricTexts[2] = (change >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + thousandths(std::abs(change));
        row.metricTrends[2] = row.trend;
        // Made-up figures derived from preClose, so they differ between rows yet hold still while
        // prices tick: a close of 20000 gives 2100万 here and 40.00亿 next.
        row.metricTexts[3] = QStringLiteral("%1万").arg(line.preClose % 9000 + 100);
        row.metricTexts[4] = QStringLiteral("%1亿").arg(double(line.preClose % 700) / 10, 0, 'f', 2);
        row.metricTexts[12] = QStringLiteral("%1").arg(double(line.preClose % 500) / 100, 0, 'f', 2);
        row.pinned = pinned;
        row.flashPending = line.flash;
        row.tradable = true;
        row.groupEntries = {{21, QStringLiteral("科技"), pinned}, {23, QStringLiteral("观察"), false}};
        return row;
    }

    // Not owned. main() declares the widget before the feed, so the feed is destroyed first.
    ZRWatchListWidget *m_widget;
    // Shared by the constructor and tick(): an extra draw in either shifts all values after it.
    QRandomGenerator m_random;
    QList<Line> m_lines;
    int m_group = 0;
};

} // namespace

// Returns 2 when no demo is named, 1 when a module does not load or the screenshot cannot be
// saved, and otherwise the event loop's result.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption watchList(QStringLiteral("watchlist"), QStringLiteral("Show the watch-list widget."));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Generated rows (default 40)."),
                                  QStringLiteral("n"), QStringLiteral("40"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the widget here and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption skin(QStringLiteral("skin"), QStringLiteral("white or black."), QStringLiteral("skin"),
                                  QStringLiteral("white"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("rows, compact, loading, failed or empty."), QStringLiteral("state"),
                                   QStringLiteral("rows"));
    parser.addOptions({watchList, rows, screenshot, skin, state});
    parser.process(app);
    if (!parser.isSet(watchList)) {
        std::fprintf(stderr, "zr-quote-demo: name the demo (--watchlist)\n");
        return 2;
    }
    CZRPluginCenter::init();
    for (const char *module : {"ZRCore", "ZRStdUI"}) {
        if (!CZRPluginCenter::loadPluginByName(module)) {
            std::fprintf(stderr, "zr-quote-demo: cannot load module %s\n", module);
            return 1;
        }
    }
    // The texts as the base module loads them, without its database and sessions.
    IZRLang::init(QCoreApplication::applicationDirPath().toStdString() + "/Languages");
    // Qt turns to these, in this order, only where Microsoft YaHei is not installed.
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    zrfontreg::registerNumericFont();
    // Any value other than "black" gives the white skin. The switch comes before the card colour
    // is looked up below, so that colour belongs to the chosen skin.
    ZRThemeManager::instance().switchTheme(parser.value(skin) == QLatin1String("black") ? kZRThemeBlack
                                                                                         : kZRThemeWhite);

    auto widget = std::make_unique<ZRWatchListWidget>();
    widget->setWindowTitle(QStringLiteral("zr-quote-demo"));
    // The card colour of the skin behind the widget, as its card frame paints it in the client.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, zrColorOf(QStringLiteral("ct-block-card")));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    // An unknown state matches none of the tests below and so acts as "rows".
    const QString shown = parser.value(state);
    const bool compact = shown == QLatin1String("compact");
    widget->setColumnLayout(compact ? 0 : 1);
    widget->setDisplayMode(compact ? 1 : 0);
    widget->setMetrics({QStringLiteral("changeValue"), QStringLiteral("volume"), QStringLiteral("turnover"),
                        QStringLiteral("pb")});
    widget->resize(compact ? 420 : 900, 640);
    // Text that is not a number converts to 0, and a negative count is raised to 0; both show no
    // rows.
    FakeWatchListFeed feed(widget.get(), std::max(parser.value(rows).toInt(), 0));
    // Rows are published in the loading and failed states as well; only these two flags tell them
    // apart.
    widget->setLoadState(kDemoFeature, shown == QLatin1String("loading"), shown == QLatin1String("failed"));
    if (shown == QLatin1String("empty"))
        feed.selectGroup(3);
    feed.publish();
    widget->show();

    if (parser.isSet(screenshot)) {
        // The delay lets the running event loop lay out and paint the widget first. Capturing by
        // reference works because main()'s locals live until exec() returns. The price timer is
        // not started on this path, so the picture shows the starting prices.
        QTimer::singleShot(300, &app, [&] {
            const bool saved = widget->grab().save(parser.value(screenshot));
            QCoreApplication::exit(saved ? 0 : 1);
        });
        return QApplication::exec();
    }
    // Declared after the feed and so destroyed before it: no timeout can reach a feed that is
    // gone.
    QTimer prices;
    QObject::connect(&prices, &QTimer::timeout, &feed, &FakeWatchListFeed::tick);
    prices.start(500);
    return QApplication::exec();
}
