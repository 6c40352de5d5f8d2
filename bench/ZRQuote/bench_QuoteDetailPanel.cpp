// The detail column's relayout: one layout request after a card's content
// changed, with the panel's plan of dividers and height, against a bare
// QVBoxLayout of the same cards and dividers doing only Qt's layout pass.
#include "ZRBenchPair.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/Detail/ZRQuoteDetailPanelWidget.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

constexpr int kDetailBenchRequests = 100;
const std::array<const char *, 4> kDetailBenchTypes{"quote.brief", "quote.tick", "quote.orderbook",
                                                    "quote.broker_queue"};

// The same cards and dividers in a plain column.
std::unique_ptr<QWidget> bareDetailColumn()
{
    auto column = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(column.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const char *type : kDetailBenchTypes) {
        if (layout->count() > 0) {
            auto *divider = new QWidget(column.get());
            divider->setFixedHeight(17);
            layout->addWidget(divider);
        }
        layout->addWidget(zrCreateEmbeddedCard(QLatin1String(type), column.get()), 0, Qt::AlignTop);
    }
    layout->addStretch(1);
    return column;
}

// Card i's layout is invalidated, as a view that changed its content does,
// and the posted layout requests run.
void requestDetailRelayouts(const QList<QWidget *> &cards)
{
    for (int i = 0; i < kDetailBenchRequests; ++i) {
        cards.at(i % cards.size())->layout()->invalidate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void BM_QuoteDetailRelayoutVersusVBoxLayout(benchmark::State &state)
{
    // Nothing is registered here: every card is the card factory's stand-in, in both columns.
    IZRMessageDispatch::init();
    {
        ZRQuoteDetailPanelWidget panel;
        panel.resize(390, 900);
        panel.show();
        std::unique_ptr<QWidget> bare = bareDetailColumn();
        bare->resize(390, 900);
        bare->show();
        QCoreApplication::processEvents();
        QList<QWidget *> panelCards;
        for (ZRCardFrame *card : panel.cards())
            panelCards.append(card);
        const QList<QWidget *> bareCards = bare->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QList<QWidget *> bareFrames;
        for (QWidget *child : bareCards)
            if (qobject_cast<ZRCardFrame *>(child))
                bareFrames.append(child);

        zrbench::PairedRun pair(state, kDetailBenchRequests);
        for (auto _ : state)
            pair.run([&] { requestDetailRelayouts(panelCards); }, [&] { requestDetailRelayouts(bareFrames); });
    }
}
BENCHMARK(BM_QuoteDetailRelayoutVersusVBoxLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
