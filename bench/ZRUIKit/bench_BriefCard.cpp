// The brief card showing a snapshot of the Hong Kong stock (expanded: 28
// metrics, eight badges, the ADR row, two session blocks), laid out and
// rendered into a QImage, against the bare Qt way: a grid of plain QLabels in
// layouts given the same texts, colours and visibility and rendered the same
// way. Ten snapshots, as a second of a live quote brings.
#include "../common/ZRBenchPair.h"
#include "ZRBenchSkinSession.h"
#include "ZRBriefBenchCase.h"

#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Keep this even: the steps alternate between snapshots 0 and 1 and so end on 1, and the next
// iteration then starts with a real change.
constexpr int kCardSnapshots = 10;

// The value of i goes into the texts as a digit, so a single digit keeps them well formed: i = 3
// gives 16:33 ET, 49.103 and +0.13. The trend alternates between 1 and 2.
ZRQuoteBriefSessionSnapshot cardBenchSession(const QString &title, int i)
{
    ZRQuoteBriefSessionSnapshot s;
    s.visible = true;
    s.title = title;
    s.timeText = QStringLiteral("16:3%1 ET").arg(i);
    s.priceText = QStringLiteral("49.%1").arg(100 + i);
    s.changeText = QStringLiteral("+0.%1").arg(10 + i);
    s.changePercentText = QStringLiteral("+0.%1%").arg(20 + i);
    s.highText = QStringLiteral("49.900");
    s.lowText = QStringLiteral("48.800");
    s.turnoverText = QStringLiteral("1.2%1M").arg(i);
    s.volumeText = QStringLiteral("6.3%1K").arg(i);
    s.trend = 1 + i % 2;
    return s;
}

// Two alternating snapshots, so every step changes prices, trends and clock.
QList<ZRQuoteBriefSnapshot> cardBenchSnapshots(const zrbench::BriefBenchCase &c)
{
    QList<ZRQuoteBriefSnapshot> list;
    for (int i = 0; i < 2; ++i) {
        // Both snapshots come from the same case, so the metrics are equal and only the fields
        // overwritten below differ.
        ZRQuoteBriefSnapshot s = buildBriefSnapshot(c.quote, c.slice, c.label, true, c.status,
                                                    std::optional<std::string>("AL"), c.rates);
        s.priceText = i ? QStringLiteral("386.200") : QStringLiteral("384.800");
        s.trend = 1 + i;
        s.statusTime = QStringLiteral("10:30:1%1 HKT").arg(i);
        // Tops the badges up to eight, whatever the fixture supplies: with five present it adds
        // T5, T6 and T7.
        while (s.attributes.size() < 8) {
            ZRQuoteBriefAttributeSnapshot a;
            a.text = QStringLiteral("T%1").arg(s.attributes.size());
            s.attributes.append(a);
        }
        s.afterHours = cardBenchSession(QStringLiteral("After hours"), i);
        // The offset of 2 keeps the night texts different from the after-hours ones while the
        // trend still alternates.
        s.night = cardBenchSession(QStringLiteral("Night"), i + 2);
        list.append(s);
    }
    return list;
}

// The anchor: plain labels in the card's rows, filled from the same snapshot.
class BareBriefCard : public QWidget
{
public:
    BareBriefCard()
    {
        auto *layout = new QVBoxLayout(this);
        // Looping over the addresses of the members lets one statement create each label, store it
        // and add it to the layout. The widget is the parent and frees them.
        for (QLabel **label : {&m_title, &m_price, &m_change, &m_percent, &m_status, &m_clock, &m_adr, &m_adrDiff})
            layout->addWidget(*label = new QLabel(this));
        auto *chips = new QHBoxLayout;
        for (int i = 0; i < 8; ++i) {
            m_chips.append(new QLabel(this));
            chips->addWidget(m_chips.last());
        }
        layout->addLayout(chips);
        auto *grid = new QGridLayout;
        // Four columns of 16 cells, with each name directly above its value: cell 17 goes to
        // column 1, rows 2 and 3.
        for (int i = 0; i < 64; ++i) {
            m_names.append(new QLabel(this));
            m_values.append(new QLabel(this));
            grid->addWidget(m_names.last(), (i % 16) * 2, i / 16);
            grid->addWidget(m_values.last(), (i % 16) * 2 + 1, i / 16);
        }
        layout->addLayout(grid);
        // Two session blocks of nine texts each; fill() writes them by a running slot, so this
        // count must match its list.
        for (int i = 0; i < 2 * 9; ++i) {
            m_sessions.append(new QLabel(this));
            layout->addWidget(m_sessions.last());
        }
    }

    void fill(const ZRQuoteBriefSnapshot &s)
    {
        // Trend 1 is red and any other value green; the palette is copied once and shared by the
        // four coloured labels.
        const QColor colour = s.trend == 1 ? QColor(0xF5, 0x3F, 0x3F) : QColor(0x00, 0xB4, 0x2A);
        QPalette palette = m_price->palette();
        palette.setColor(QPalette::WindowText, colour);
        for (QLabel *label : {m_price, m_change, m_percent, m_adrDiff})
            label->setPalette(palette);
        m_title->setText(s.title);
        m_price->setText(s.priceText);
        m_change->setText(s.changeText);
        m_percent->setText(s.changePercentText);
        m_status->setText(s.statusText);
        m_clock->setText(s.statusTime);
        m_adr->setText(s.adr.title + QLatin1Char(' ') + s.adr.priceText);
        m_adrDiff->setText(s.adr.diffText + QLatin1Char(' ') + s.adr.diffPercentText);
        for (int i = 0; i < 8; ++i) {
            // Chips without a badge are hidden so that the layout gives them no room.
            m_chips[i]->setVisible(i < s.attributes.size());
            if (i < s.attributes.size())
                m_chips[i]->setText(s.attributes[i].text);
        }
        // Runs on across columns and groups, so the metrics fill the grid in reading order of the
        // snapshot.
        int cell = 0;
        for (const ZRQuoteBriefMetricColumn &column : s.metricColumns)
            for (const ZRQuoteBriefMetricGroup &group : column.groups)
                for (const ZRQuoteBriefMetric &metric : group.metrics) {
                    // This leaves only the innermost loop, but the cell number no longer moves, so
                    // later groups stop at their first metric too.
                    if (cell >= m_names.size())
                        break;
                    m_names[cell]->setText(metric.label);
                    m_values[cell]->setText(metric.valueText);
                    m_names[cell]->show();
                    m_values[cell]->show();
                    ++cell;
                }
        // Hides what an earlier, longer snapshot may have left showing; with 28 metrics, 36 of the
        // 64 pairs are hidden.
        for (; cell < m_names.size(); ++cell) {
            m_names[cell]->hide();
            m_values[cell]->hide();
        }
        int slot = 0;
        for (const ZRQuoteBriefSessionSnapshot *session : {&s.afterHours, &s.night})
            for (const QString &text : {session->title, session->priceText, session->changeText,
                                        session->changePercentText, session->timeText, session->highText,
                                        session->lowText, session->turnoverText, session->volumeText})
                m_sessions[slot++]->setText(text);
    }

private:
    QLabel *m_title = nullptr, *m_price = nullptr, *m_change = nullptr, *m_percent = nullptr;
    QLabel *m_status = nullptr, *m_clock = nullptr, *m_adr = nullptr, *m_adrDiff = nullptr;
    QList<QLabel *> m_chips, m_names, m_values, m_sessions;
};

// Runs the pending layouts and paints the widget into the image.
void renderBriefBench(QWidget &widget, QImage &image)
{
    // New texts and visibility only post a layout request, and no event loop runs between steps.
    // Without this call the widget would be rendered with its old geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The image is reused, so the previous frame has to be cleared before the next one is drawn.
    image.fill(Qt::white);
    widget.render(&image);
}

void BM_BriefCardSnapshot(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    const zrbench::BriefBenchCase c = zrbench::briefBenchCase();
    // An empty raw object is how an unread fixture shows; nothing below would be worth measuring
    // then.
    if (c.quote.raw.isEmpty()) {
        state.SkipWithError("fixture hk_stock_adr_dual.json not found");
        return;
    }
    // Built once before the timing starts, so the measured steps cover only showing and painting.
    const QList<ZRQuoteBriefSnapshot> snapshots = cardBenchSnapshots(c);
    ZRQuoteBriefWidget card(nullptr);
    card.setGeometry(0, 0, ZRQuoteBriefWidget::kCardWidth, 900);
    card.show();
    BareBriefCard bare;
    bare.setGeometry(0, 0, ZRQuoteBriefWidget::kCardWidth, 900);
    bare.show();
    QImage cardImage(card.size(), QImage::Format_ARGB32_Premultiplied);
    QImage bareImage(bare.size(), QImage::Format_ARGB32_Premultiplied);
    // Both sides start on snapshot 1 because the loop begins with snapshot 0; starting on 0 would
    // make the first step a repeat.
    card.setSnapshot(snapshots[1]);
    bare.fill(snapshots[1]);
    QCoreApplication::processEvents();
    // Counted after the first snapshot has been shown, so widgets made for it are part of the
    // baseline.
    const qsizetype widgets = card.findChildren<QWidget *>().size();

    zrbench::PairedRun pair(state, kCardSnapshots);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kCardSnapshots; ++i) {
                    // The low bit of i picks the snapshot, and the anchor below uses the same
                    // sequence.
                    card.setSnapshot(snapshots[i & 1]);
                    renderBriefBench(card, cardImage);
                }
            },
            [&] {
                for (int i = 0; i < kCardSnapshots; ++i) {
                    bare.fill(snapshots[i & 1]);
                    renderBriefBench(bare, bareImage);
                }
            });
    }
    // A result of 0 means the card ended with as many child widgets as it had before the loop;
    // creating labels per snapshot without removing them would show up here.
    state.counters["widgets_created"] = double(card.findChildren<QWidget *>().size() - widgets);
}

} // namespace

BENCHMARK(BM_BriefCardSnapshot)->UseManualTime()->Unit(benchmark::kMicrosecond);
