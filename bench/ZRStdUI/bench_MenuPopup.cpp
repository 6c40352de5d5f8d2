// Opening a menu of 20 items and closing it again: the menu popup (rows kept
// for reuse across openings) against QMenu with as many actions, each opened
// at the same point and hidden again.
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"

namespace {

constexpr int kItems = 20;
constexpr int kOpenings = 20;

void BM_MenuPopupOpenVersusQMenu(benchmark::State &state)
{
    const QPoint at = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(100, 100);
    QList<ZRMenuPopup::Item> items;
    QMenu menu;
    for (int i = 0; i < kItems; ++i) {
        ZRMenuPopup::Item item;
        item.text = QStringLiteral("Menu item %1").arg(i);
        item.data = i;
        items << item;
        menu.addAction(item.text);
    }
    ZRMenuPopup popup;
    zrbench::PairedRun pair(state, kOpenings);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kOpenings; ++i) {
                    popup.popupAt(at, items);
                    popup.closeAll();
                }
                QCoreApplication::processEvents();
            },
            [&] {
                for (int i = 0; i < kOpenings; ++i) {
                    menu.popup(at);
                    menu.hide();
                }
                QCoreApplication::processEvents();
            });
    }
}
BENCHMARK(BM_MenuPopupOpenVersusQMenu)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
