// A theme switch with 2 000 themed controls alive against Qt's own cost of the
// same two application style sheets over as many plain widgets; and icon
// drawing through the renderer (cached raster, vector) against QSvgRenderer.
#include "ZRCore/Log/zr_log.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRQssTranslator.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>

#include "ZRBenchSkinSession.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// An unset, non-numeric, zero or negative value falls back to 2000, since
// qEnvironmentVariableIntValue yields 0 when there is nothing to parse.
const int kWidgets = qEnvironmentVariableIntValue("ZR_BENCH_WIDGETS") > 0 ? qEnvironmentVariableIntValue("ZR_BENCH_WIDGETS") : 2000;

// Keeps the last "[theme-switch] costMs" line for its per-step figures.
class SwitchCostLog : public zr::zr_log
{
public:
    // Installs itself as the global log for its own lifetime and keeps the previous pointer for
    // the destructor to put back. Instances that overlap must therefore be destroyed in reverse
    // order of construction.
    SwitchCostLog()
        : m_previous(zr::g_zr_log_ptr)
    {
        m_id = 1;
        m_levelMask = 1u << zr::kZRLogInfo;
        zr::g_zr_log_ptr = this;
    }
    ~SwitchCostLog() override { zr::g_zr_log_ptr = m_previous; }
    void write(zr::EnZRLogLevel, zr::EnZRLogCategory, std::string_view text) override
    {
        // Other log lines leave before the lock, so they cost only the text search.
        if (text.find("[theme-switch] costMs") == std::string_view::npos)
            return;
        std::lock_guard lock(m_mutex);
        // Copies by explicit length, because a string_view need not end in a null and its text may
        // not outlive the call.
        m_last = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // Collects each word=number pair of the kept line, so "polish=12.5 repaint=3" gives two
    // entries, 12.5 and 3. A name that occurs twice keeps its last value, and the map is empty
    // while no matching line has come.
    std::map<std::string, double> steps()
    {
        // Held through the whole parse, so a write() from another thread cannot replace the line
        // halfway.
        std::lock_guard lock(m_mutex);
        std::map<std::string, double> out;
        static const QRegularExpression re(QStringLiteral("(\\w+)=([0-9.]+)"));
        for (auto it = re.globalMatch(m_last); it.hasNext();) {
            const auto m = it.next();
            out[m.captured(1).toStdString()] = m.captured(2).toDouble();
        }
        return out;
    }

private:
    zr::zr_log *m_previous;
    std::mutex m_mutex;
    QString m_last;
};

// A shown window of kWidgets controls made by make(i), 40 to a row.
template<typename Make>
std::unique_ptr<QWidget> windowOf(Make make)
{
    auto window = std::make_unique<QWidget>();
    auto *grid = new QGridLayout(window.get());
    // The layout gives each control to the window, whose unique_ptr then frees them all. Control
    // 85 lands in row 2, column 5, and 2000 controls fill 50 rows.
    for (int i = 0; i < kWidgets; ++i)
        grid->addWidget(make(i), i / 40, i % 40);
    window->resize(1600, 1200);
    window->show();
    return window;
}

std::unique_ptr<QWidget> themedWindow()
{
    // The return type is spelled out because the branches return pointers to different classes,
    // which could not be deduced as one type. The remainder of 4 mixes the kinds evenly, 500 of
    // each at 2000.
    return windowOf([](int i) -> QWidget * {
        switch (i % 4) {
        case 0:
            return new ZRLabel(QStringLiteral("Label %1").arg(i));
        case 1: {
            auto *svg = new ZRSvgWidget;
            svg->setIconSize(16);
            svg->setSvgName(QStringLiteral("btn_checkbox_selected_16.svg"));
            return svg;
        }
        case 2: {
            auto *button = new ZRButton;
            button->setText(QStringLiteral("Buy"));
            return button;
        }
        default:
            return new ZRCheckBox(QStringLiteral("Check"));
        }
    });
}

// The same number of plain Qt widgets of the same kinds.
std::unique_ptr<QWidget> plainWindow()
{
    return windowOf([](int i) -> QWidget * {
        switch (i % 4) {
        case 0:
            return new QLabel(QStringLiteral("Label %1").arg(i));
        // A bare widget takes the icon's slot, so the count and the grid stay the same as in the
        // themed window.
        case 1:
            return new QWidget;
        case 2:
            return new QPushButton(QStringLiteral("Buy"));
        default:
            return new QCheckBox(QStringLiteral("Check"));
        }
    });
}

void BM_ThemeSwitchVersusBareStyleSheets(benchmark::State &state)
{
    zrbench::SkinSession session;
    SwitchCostLog costLog;
    // Translated once before the loop, so the anchor's time holds only the application of the
    // finished sheet.
    const QString css = *ZRQssTranslator::translateFile(ZRUiResUrlTranslator::instance().qssUrl(QStringLiteral("app.css")),
                                                        QString());
    double anchorNs = 0;
    double themedNs = 0;
    int64_t rounds = 0;
    std::map<std::string, double> stepTotals;
    for (auto _ : state) {
        {
            // The block ends this window before the themed one is built, so neither timing
            // includes the other's widgets.
            auto plain = plainWindow();
            // Lets the events queued by showing the window run before the clock starts.
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            // Clearing first makes each round two sheet changes, whatever sheet the previous
            // round's theme switch left on the application.
            qApp->setStyleSheet(QString());
            qApp->setStyleSheet(css);
            anchorNs += double(t.nsecsElapsed());
        }
        {
            auto themed = themedWindow();
            QCoreApplication::processEvents();
            ZRThemeManager &theme = ZRThemeManager::instance();
            // Alternates the theme so that each round asks for a real change: from white, five
            // rounds go black, white, black, white, black.
            const EnZRTheme next = theme.currentTheme() == kZRThemeWhite ? kZRThemeBlack : kZRThemeWhite;
            QElapsedTimer t;
            t.start();
            theme.switchTheme(next);
            const double ns = double(t.nsecsElapsed());
            themedNs += ns;
            // Only the switch counts as the benchmark's own time, given in seconds; the anchor is
            // reported through the counters alone.
            state.SetIterationTime(ns / 1e9);
            // Read straight after the switch, while the log still holds the line of this round.
            for (const auto &[step, ms] : costLog.steps())
                stepTotals[step] += ms;
        }
        ++rounds;
    }
    // Nanoseconds over 1e6 are milliseconds, so 600e6 ns over 5 rounds reads 120. The ratio needs
    // no such division, as both totals cover the same rounds.
    state.counters["anchor_ms"] = anchorNs / 1e6 / double(rounds);
    state.counters["switch_ms"] = themedNs / 1e6 / double(rounds);
    state.counters["ratio"] = themedNs / anchorNs;
    for (const auto &[step, total] : stepTotals)
        state.counters["step_" + step + "_ms"] = total / double(rounds);
}
BENCHMARK(BM_ThemeSwitchVersusBareStyleSheets)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Renders an icon 200 times a round at a position, against QSvgRenderer drawing the
// same file into the same rectangle.
void iconBenchmark(benchmark::State &state, double x)
{
    zrbench::SkinSession session;
    const QString path = ZRUiResUrlTranslator::instance().imageUrl(QStringLiteral("btn_checkbox_selected_16.svg"));
    ZRSvgIconRenderer renderer;
    renderer.add(path, FSvgIconSize::Size16);
    QSvgRenderer bare(path);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // One painter serves both renderers for the whole run, which keeps its set-up out of both
    // timings.
    QPainter painter(&image);
    const QRectF rect(x, 10, 16, 16);
    // The clock is read once per 200 draws, so its own cost hardly weighs on a single short draw.
    constexpr int kBatch = 200;
    double renderNs = 0;
    double bareNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kBatch; ++i)
            bare.render(&painter, rect);
        bareNs += double(t.nsecsElapsed());
        // Restarting drops the bare renderer's time, so the next reading covers only the icon
        // renderer.
        t.restart();
        for (int i = 0; i < kBatch; ++i)
            renderer.render(&painter, rect, FWidgetState::Normal);
        const double ns = double(t.nsecsElapsed());
        renderNs += ns;
        state.SetIterationTime(ns / 1e9);
    }
    // Divides by rounds and then by batch: 50 rounds of 200 are 10 000 draws, so a total of 2e7 ns
    // reads 2000 ns per draw.
    state.counters["render_ns"] = renderNs / double(state.iterations()) / kBatch;
    state.counters["anchor_ns"] = bareNs / double(state.iterations()) / kBatch;
    state.counters["ratio"] = renderNs / bareNs;
}

void BM_IconRenderPixelAligned(benchmark::State &state)
{
    iconBenchmark(state, 10.0);
}
BENCHMARK(BM_IconRenderPixelAligned)->UseManualTime()->Iterations(50);

void BM_IconRenderFractional(benchmark::State &state)
{
    // Half a pixel to the right, so the icon's left and right edges fall inside pixels; its
    // vertical position stays whole.
    iconBenchmark(state, 10.5);
}
BENCHMARK(BM_IconRenderFractional)->UseManualTime()->Iterations(50);

} // namespace
