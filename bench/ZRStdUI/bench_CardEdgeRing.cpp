// A card's edge ring painted at each new size the quote page's cards take
// while its layouts settle (each size a first paint of the ring), against a
// bare widget stroking an antialiased rounded rectangle of the same size.
#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRStdUI/Card/ZRCardFrame.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

namespace {

// The quote page's three cards at a 1600x900 window, and a pixel more
// each, so that every paint meets a size the one before did not have.
constexpr QSize kRingSizes[] = {QSize(344, 840), QSize(634, 840), QSize(390, 840),
                            QSize(345, 841), QSize(635, 841), QSize(391, 841)};
constexpr int kRingPaints = int(std::size(kRingSizes));

class RoundedStroke : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ZRCardFrame::kCornerRadius,
                                ZRCardFrame::kCornerRadius);
    }
};

void BM_CardEdgeRingAtNewSizesVersusRoundedStroke(benchmark::State &state)
{
    zrbench::SkinSession session;
    ZRCardFrame card(nullptr, QStringLiteral("bench.ring"), QStringLiteral("Ring"), 0);
    QWidget *ring = card.findChild<QWidget *>(QStringLiteral("zrCardEdgeRing"));
    RoundedStroke anchor;
    card.show();
    anchor.show();
    QImage target(QSize(640, 860), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    zrbench::PairedRun pair(state, kRingPaints);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (const QSize size : kRingSizes) {
                    card.resize(size);
                    ring->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
                }
            },
            [&] {
                for (const QSize size : kRingSizes) {
                    anchor.resize(size);
                    anchor.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
                }
            });
    }
}
BENCHMARK(BM_CardEdgeRingAtNewSizesVersusRoundedStroke)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
