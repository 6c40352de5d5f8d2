// Scroll frame time of the recycling list view (one refill and a synchronous
// repaint per frame) in the list demo's linear, grid and flow layouts and in
// the feed demo, against a plain QListView over a QStringListModel of the
// same texts scrolled by the same pixels.
#include "ZRBenchPair.h"

#include "ZRStdUI/List/ZRFeedListDemo.h"
#include "ZRStdUI/List/ZRListView.h"
#include "ZRStdUI/List/ZRListViewDemo.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kFramesPerRun = 40;
constexpr int kStep = 37; // pixels per frame, off the row pitch

// Scrolls a view by kStep per frame, wrapping at its end, and paints each frame.
class Scroller
{
public:
    explicit Scroller(QAbstractScrollArea *area)
        : m_area(area)
    {
    }
    void frames(int count)
    {
        QScrollBar *bar = m_area->verticalScrollBar();
        for (int i = 0; i < count; ++i) {
            int next = bar->value() + kStep;
            if (next > bar->maximum())
                next = 0;
            bar->setValue(next);
            m_area->viewport()->repaint();
        }
    }

private:
    QAbstractScrollArea *m_area;
};

std::unique_ptr<QListView> plainList(const QStringList &texts, QStringListModel &model)
{
    model.setStringList(texts);
    auto list = std::make_unique<QListView>();
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setModel(&model);
    list->resize(360, 600);
    list->show();
    return list;
}

void runPair(benchmark::State &state, QAbstractScrollArea *subject, ZRListView *listView, const QStringList &texts)
{
    QStringListModel model;
    auto anchor = plainList(texts, model);
    QCoreApplication::processEvents();
    Scroller subjectScroller(subject);
    Scroller anchorScroller(anchor.get());
    {
        zrbench::PairedRun pair(state, kFramesPerRun);
        for (auto _ : state)
            pair.run([&] { subjectScroller.frames(kFramesPerRun); }, [&] { anchorScroller.frames(kFramesPerRun); });
    }
    state.counters["live_holders"] = listView->liveHolderCount();
}

void listDemo(benchmark::State &state, const std::function<void(ZRListViewDemo &)> &setup)
{
    ZRListViewDemo demo;
    demo.resize(360, 600);
    setup(demo);
    demo.show();
    QCoreApplication::processEvents();
    runPair(state, demo.listView(), demo.listView(), demo.items());
}

void BM_ListDemoLinearScroll(benchmark::State &state)
{
    listDemo(state, [](ZRListViewDemo &) {});
}

void BM_ListDemoGridScroll(benchmark::State &state)
{
    listDemo(state, [](ZRListViewDemo &demo) {
        demo.useGridLayout(3);
        demo.useFixedHeight(60);
    });
}

void BM_ListDemoFlowScroll(benchmark::State &state)
{
    listDemo(state, [](ZRListViewDemo &demo) { demo.useFlowLayout(); });
}

void BM_FeedDemoScroll(benchmark::State &state)
{
    // Pictures from files, so the run needs no network.
    QTemporaryDir pictures;
    QStringList urls;
    for (int i = 0; i < 6; ++i) {
        QImage image(889, 500, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 60, 160, 220));
        const QString path = pictures.filePath(QStringLiteral("feed-%1.%2").arg(i).arg(i % 2 ? "jpg" : "png"));
        image.save(path);
        urls << QUrl::fromLocalFile(path).toString();
    }
    const QStringList savedUrls = ZRFeedListDemo::imageUrls();
    ZRFeedListDemo::setImageUrls(urls);
    ZRFeedListDemo demo;
    demo.resize(360, 600);
    demo.setLoadMoreEnabled(false);
    demo.setPullToRefreshEnabled(false);
    demo.setPostCount(ZRFeedListDemo::kPageSize);
    demo.show();
    QCoreApplication::processEvents();
    // Measure all 500 rows once, so the frames time scrolling over measured rows.
    Scroller(demo.listView()).frames(30000 / kStep);
    QStringList bodies;
    for (int i = 0; i < ZRFeedListDemo::kPageSize; ++i)
        bodies << ZRFeedListDemo::generatePost(i).body;
    runPair(state, demo.listView(), demo.listView(), bodies);
    ZRFeedListDemo::setImageUrls(savedUrls);
}

} // namespace

BENCHMARK(BM_ListDemoLinearScroll)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListDemoGridScroll)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListDemoFlowScroll)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedDemoScroll)->UseManualTime()->Unit(benchmark::kMicrosecond);
