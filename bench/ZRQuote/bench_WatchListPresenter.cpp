// The watch-list presenter under heavy pushes: 1 000 rows at ten pushes a
// second per row, i.e. 100 changed codes per 10 ms merge window. One batch
// goes through the repository's signal, the presenter's rebuild of every row
// and the widget's update and synchronous repaint; the anchor sets the same
// 100 rows of a QTableView over a QStandardItemModel (1 000 x 20) and repaints.
#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"
#include "ZRQuote/WatchList/Table/ZRWatchListColumns.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Each iteration prepares one batch of changed codes, then times two ways of getting it on screen.
// The fixture's generation counter ties the steps together: nextBatch advances it and stores the
// new quotes in the fake service, push announces the codes through the presenter's repository, and
// pushPlain recomputes the same quotes for the item model. nextBatch therefore has to run before
// either side, and it stays outside the timed lambdas.
constexpr int kPresenterBenchRows = 1000;
constexpr int kPresenterBenchChanged = 100;
constexpr int kPresenterBenchColumns = 20;
const QSize kPresenterBenchSize(1280, 800);

QString presenterBenchCode(int i)
{
    return QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
}

ZRBriefQuote presenterBenchQuote(int i, int g)
{
    ZRBriefQuote q;
    q.code = presenterBenchCode(i);
    q.name = QStringLiteral("Name %1").arg(i);
    q.power = 3;
    // A row comes round again after ten generations, so g % 100 differs between two successive
    // visits and the price text really changes each time.
    q.price = 100000 + i * 10 + g % 100;
    q.chgVal = (g % 7) - 3;
    q.chgPct = 0.01 * (g % 300) - 1.5;
    q.vol = 1000000 + g;
    q.turnover = 123456789 + g;
    q.mktCap = 3.2e11 + g;
    q.peTTM = 12.5;
    q.qtTime = 93000000 + g;
    q.qtDate = 20261217;
    return q;
}

struct PresenterBench
{
    // Member order matters. The skin session and the fake service are built before the widgets and
    // destroyed after them, the presenter goes before the widget it points to, and the plain view
    // goes before its model.
    zrbench::SkinSession skins;
    ZRFakeQuoteDataService fake;
    ZRWatchListWidget widget;
    ZRWatchListPresenter presenter{&widget};
    QStandardItemModel items{kPresenterBenchRows, kPresenterBenchColumns};
    QTableView plain;
    int generation = 0;

    PresenterBench()
    {
        IZRMessageDispatch::init();
        QJsonArray stocks;
        for (int i = 0; i < kPresenterBenchRows; ++i) {
            stocks.append(QJsonObject{{QStringLiteral("symbol"), presenterBenchCode(i)}});
            fake.setBriefQuote(presenterBenchCode(i), presenterBenchQuote(i, 0));
        }
        const QJsonArray groups{QJsonObject{{QStringLiteral("group_id"), 0},
                                            {QStringLiteral("group_name"), QStringLiteral("全部")},
                                            {QStringLiteral("stocks"), stocks}}};
        fake.setWatchList(QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact)), 1);
        // The store is a single instance that outlives this fixture, and the benchmark library may
        // enter the function several times while it settles the iteration count. Stopping first
        // gives every fixture a fresh start. The fake already holds the list and quotes by the
        // time sync starts and login is announced.
        ZRWatchListStore::instance().stopSync();
        ZRWatchListStore::instance().startSync();
        IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
        QStringList all;
        for (int m = 2; m < 18; ++m)
            all.append(zrwatchlistcolumns::metricKey(m));
        widget.setColumnLayout(1);
        widget.setMetrics(all);
        widget.resize(kPresenterBenchSize);
        widget.show();
        presenter.activate();
        for (int i = 0; i < kPresenterBenchRows; ++i) {
            // Every cell needs an item, because item() returns null for an empty cell and
            // pushPlain dereferences the result without a check.
            for (int c = 0; c < kPresenterBenchColumns; ++c)
                items.setItem(i, c, new QStandardItem(QStringLiteral("%1").arg(c)));
        }
        plain.setModel(&items);
        plain.resize(kPresenterBenchSize);
        plain.show();
        // Delivers the pending show, layout and paint events now, so that they do not fall into
        // the first timed run.
        QApplication::processEvents();
    }

    // Runs before any member is destroyed, so the store stops syncing while the fake service still
    // exists.
    ~PresenterBench() { ZRWatchListStore::instance().stopSync(); }

    QStringList nextBatch()
    {
        ++generation;
        QStringList codes;
        // Generation 1 covers rows 100 to 199, and generation 10 returns to rows 0 to 99.
        const int first = (generation * kPresenterBenchChanged) % kPresenterBenchRows;
        for (int k = 0; k < kPresenterBenchChanged; ++k) {
            const int i = (first + k) % kPresenterBenchRows;
            // The signal carries codes only, so the new values must be in the fake before push
            // emits it.
            fake.setBriefQuote(presenterBenchCode(i), presenterBenchQuote(i, generation));
            codes.append(presenterBenchCode(i));
        }
        return codes;
    }

    void push(const QStringList &codes)
    {
        Q_EMIT presenter.repository()->briefQuotesUpdated(codes);
        // repaint() paints at once, where update() would only post an event and leave the painting
        // outside the measured time.
        widget.page(ZRWatchListWidget::Feature::kWatchList)->table()->viewport()->repaint();
    }

    void pushPlain(const QStringList &codes)
    {
        for (const QString &code : codes) {
            // Relies on the form of presenterBenchCode: hk00123 loses its two-letter prefix, and
            // 00123 reads as decimal 123, the row number.
            const int i = code.mid(2).toInt();
            const ZRBriefQuote q = presenterBenchQuote(i, generation);
            items.item(i, 0)->setText(q.code);
            items.item(i, 1)->setText(q.name);
            for (int c = 2; c < kPresenterBenchColumns; ++c)
                items.item(i, c)->setText(QString::number(double(q.price + c) / 1000.0, 'f', 3));
        }
        plain.viewport()->repaint();
    }
};

void BM_WatchListPresenterPushVersusItemModel(benchmark::State &state)
{
    PresenterBench bench;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        const QStringList codes = bench.nextBatch();
        pair.run([&] { bench.push(codes); }, [&] { bench.pushPlain(codes); });
    }
}

} // namespace

BENCHMARK(BM_WatchListPresenterPushVersusItemModel)->UseManualTime()->Unit(benchmark::kMillisecond);
