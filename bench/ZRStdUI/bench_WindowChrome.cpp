// Painting the main window's chrome. The backdrop keeps its gradients as a
// layer image: a repaint against painting the same fill and gradient every
// time. The painted tab bar with 20 tabs against QTabBar with the same tabs.
#include "ZRStdUI/StdUI/ZRTabBar.h"
#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"

namespace {

// Serves both as the count given to each pair and as the bound of the loops inside it, so the two
// must change together.
constexpr int kPaints = 20;
constexpr QSize kWindow(1200, 760);
constexpr int kTabs = 20;

// The light sheen as the backdrop paints it once per size.
void paintSheen(QPainter &painter, qreal w, qreal h)
{
    // 0xEA is 234, the gradient's outer colour, so the sheen fades into this base without a
    // visible edge.
    painter.fillRect(QRectF(0, 0, w, h), QColor(0xEA, 0xEA, 0xEA));
    // A unit circle at the origin; the brush transform below gives it its place, size and tilt.
    QRadialGradient gradient(0, 0, 1);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(234, 234, 234));
    QBrush brush(gradient);
    // The x terms scale with the width and the y terms with the height, so the sheen stretches
    // with the window. At 1200 x 760 the centre falls near (578, 48), and the circle becomes a
    // slightly tilted ellipse reaching about 384 pixels sideways and 121 up and down.
    brush.setTransform(QTransform(w * -0.0028713055555555558, h * -0.15849555555555553, w * 0.3200340277777778,
                                  h * -0.008958111111111111, w * 0.48146597222222226, h * 0.06295844444444444));
    painter.fillRect(QRectF(0, 0, w, h), brush);
}

void BM_BackdropRepaintVersusPaintingTheGradient(benchmark::State &state)
{
    ZRWindowBackdrop backdrop;
    backdrop.resize(kWindow);
    QImage target(kWindow, QImage::Format_RGB32);
    zrbench::PairedRun pair(state, kPaints);
    for (auto _ : state) {
        pair.run(
            [&] {
                // The size stays fixed across the loop, so these are repaints at one size and not
                // first paints.
                for (int i = 0; i < kPaints; ++i)
                    backdrop.render(&target);
            },
            [&] {
                for (int i = 0; i < kPaints; ++i) {
                    QPainter painter(&target);
                    painter.setRenderHint(QPainter::Antialiasing);
                    paintSheen(painter, kWindow.width(), kWindow.height());
                }
            });
    }
}
BENCHMARK(BM_BackdropRepaintVersusPaintingTheGradient)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_TabBarPaintVersusQTabBar(benchmark::State &state)
{
    ZRTabBar bar;
    QTabBar anchor;
    for (int i = 0; i < kTabs; ++i) {
        bar.addTab(QStringLiteral("Document %1").arg(i), true);
        anchor.addTab(QStringLiteral("Document %1").arg(i));
    }
    // QTabBar has no close buttons by default; this adds them to the anchor's tabs before any
    // timing.
    anchor.setTabsClosable(true);
    // Neither bar is shown, so no layout sizes them; both get the target's exact size by hand.
    bar.resize(kWindow.width(), 36);
    anchor.resize(kWindow.width(), 36);
    QImage target(QSize(kWindow.width(), 36), QImage::Format_ARGB32_Premultiplied);
    zrbench::PairedRun pair(state, kPaints);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kPaints; ++i)
                    bar.render(&target);
            },
            [&] {
                for (int i = 0; i < kPaints; ++i)
                    anchor.render(&target);
            });
    }
}
BENCHMARK(BM_TabBarPaintVersusQTabBar)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
