// The whole client as a trader starts it and leaves it running: the Velmora
// program logged in to the platform program with the demo account (as the
// end-to-end test runs it), each figure beside a bare Qt program of ours
// (zr-bench-anchor-window) measured the same way, through the probe lines
// both print ("zr-probe ...", see Keystone/ZRBenchProbe.h).
//
// ZR_BENCH_SOAK_S shortens the soak (default 600 s) for a quick look.
#include "ZRBenchPair.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int kPlatformStartMs = 60000;
constexpr int kFirstQuoteMs = 180000;
constexpr int kExitMs = 30000;
// The size of the window on both sides: the client's screenshot size.
constexpr char kWindowSize[] = "1600x900";
// The soak's load: 1 000 generated watch-list rows, each pushed ten times a
// second by the platform (its other codes keep their default pace).
constexpr int kSoakRows = 1000;
// The whole-window repaints after the soak, one side after the other, each under the load.
constexpr int kRepaintForMs = 5000;
constexpr int kClientRepaintDelayMs = 2000;
constexpr int kAnchorRepaintDelayMs = kClientRepaintDelayMs + kRepaintForMs + 3000;
constexpr int kMinuteMs = 60000;
// A long soak's growth is judged over its last 20 minutes.
constexpr int kLastStretchMs = 20 * kMinuteMs;

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop until `done` holds; false after `timeoutMs`. It sleeps
// between events: a loop that only polled would keep a core busy beside the
// programs it measures. The timer wakes it to look at the clock.
bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A child program whose "zr-probe" lines are kept as they come; standard
// error goes to a file for a failure's report.
class ProbedProcess
{
public:
    explicit ProbedProcess(const QString &errorFile)
        : m_errorFile(errorFile)
    {
        m_process.setStandardErrorFile(errorFile);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("zr-probe "))
                    m_lines.append(line.mid(9));
            }
        });
    }
    ~ProbedProcess() { stop(); }

    void start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_startNs = steadyNowNs();
        m_process.start(program, arguments);
    }

    // The words after "zr-probe <kind>" of the first such line, once it came.
    std::optional<QList<QByteArray>> line(const QByteArray &kind) const
    {
        for (const QByteArray &line : m_lines) {
            QList<QByteArray> words = line.split(' ');
            if (words.value(0) == kind)
                return words.mid(1);
        }
        return std::nullopt;
    }

    std::optional<QList<QByteArray>> awaitLine(const QByteArray &kind, int timeoutMs)
    {
        pumpUntil([&] { return line(kind).has_value() || m_process.state() == QProcess::NotRunning; }, timeoutMs);
        return line(kind);
    }

    // Seconds from the process's start to the time of its probe's first line of that kind.
    std::optional<double> secondsTo(const QByteArray &kind) const
    {
        const auto words = line(kind);
        if (!words || words->isEmpty())
            return std::nullopt;
        return double(words->at(0).toLongLong() - m_startNs) / 1e9;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        if (!m_process.waitForFinished(kExitMs)) {
            m_process.terminate();
            if (!m_process.waitForFinished(kExitMs)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    qint64 pid() const { return m_process.processId(); }

    // The end of its standard error, for a failure's message.
    std::string errorTail() const
    {
        QFile file(m_errorFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = file.readAll();
        return all.right(2000).toStdString();
    }

private:
    QProcess m_process;
    QString m_errorFile;
    qint64 m_startNs = 0;
    QList<QByteArray> m_lines;
};

struct PlatformPorts
{
    int http = 0;
    int ws = 0;
};

// The platform program on free ports, its reference database in the
// client's data home, where the client reads it over the program's.
class PlatformProgram
{
public:
    PlatformProgram(const QString &home, const QStringList &options)
    {
        const QString stockDb = QDir(home).filePath(QStringLiteral("stock.db"));
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(ZR_BENCH_PLATFORM),
                        QStringList{QStringLiteral("--lang-packs"), QStringLiteral(ZR_BENCH_LANG_PACKS),
                                    QStringLiteral("--stock-db"), stockDb}
                            + options);
        pumpUntil([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, kPlatformStartMs);
        const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine().trimmed()).object();
        m_ports = {ports.value(QStringLiteral("http")).toInt(), ports.value(QStringLiteral("ws")).toInt()};
    }
    ~PlatformProgram()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kExitMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool isListening() const { return m_ports.http > 0 && m_ports.ws > 0; }
    QString httpUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_ports.http); }
    QString pushUrl() const { return QStringLiteral("ws://127.0.0.1:%1/pcws").arg(m_ports.ws); }

private:
    QProcess m_process;
    PlatformPorts m_ports;
};

// Both programs draw offscreen, as the end-to-end test runs the client.
QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QProcessEnvironment clientEnvironment(const QString &home)
{
    QProcessEnvironment env = offscreenEnvironment();
    env.insert(QStringLiteral("ZR_DATA_HOME"), home);
    env.insert(QStringLiteral("ZR_LOGIN_ACCOUNT"), QStringLiteral("demo@velmora.test"));
    env.insert(QStringLiteral("ZR_LOGIN_PASSWORD"), QStringLiteral("velmora-demo"));
    env.insert(QStringLiteral("ZR_QUOTE_CODES"), QStringLiteral("hk00700,usAAPL,usTSLA"));
    env.insert(QStringLiteral("ZR_LAUNCHER_NO_DIALOG"), QStringLiteral("1"));
    return env;
}

// Seconds from the program's start to its probe's first line of that kind; 0,
// with the reason and the end of its standard error in `failure`, without one.
double probedRun(const QByteArray &kind, const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment, const QString &errorFile, std::string &failure)
{
    ProbedProcess process(errorFile);
    process.start(program, arguments, environment);
    process.awaitLine(kind, kFirstQuoteMs);
    const std::optional<double> seconds = process.secondsTo(kind);
    process.stop();
    if (!seconds)
        failure = QFileInfo(program).fileName().toStdString() + " printed no " + kind.toStdString() + ": "
                  + process.errorTail();
    return seconds.value_or(0);
}

QStringList clientArguments(const PlatformProgram &platform, const QString &probe)
{
    return {QStringLiteral("--platform-url=") + platform.httpUrl(), QStringLiteral("--platform-push-url=") + platform.pushUrl(),
            QStringLiteral("--probe=") + probe, QStringLiteral("--probe-size=") + QLatin1String(kWindowSize)};
}

// VmRSS of a process in KiB, 0 once it is gone.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// User and system CPU seconds a process has used.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

int soakSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ZR_BENCH_SOAK_S", &ok);
    return ok && seconds > 0 ? seconds : 600;
}

// A client's start against the bare window of the same size painting one
// label, both from the process start, in turns: `probe` names the client's
// probe and `kind` its line ("first-quote": the anchor's first paint).
void pairedStartups(benchmark::State &state, const QString &probe, const QByteArray &kind)
{
    QTemporaryDir home;
    PlatformProgram platform(home.path(), {QStringLiteral("--fill-delay-ms=-1")});
    if (!platform.isListening() || !home.isValid()) {
        state.SkipWithError("the platform program did not start");
        return;
    }
    std::string failure;
    const auto client = [&] {
        return probedRun(kind, QStringLiteral(ZR_BENCH_VELMORA), clientArguments(platform, probe),
                         clientEnvironment(home.path()), home.filePath(QStringLiteral("client-stderr.log")), failure);
    };
    const auto anchor = [&] {
        return probedRun("first-quote", QStringLiteral(ZR_BENCH_ANCHOR_WINDOW),
                         {QStringLiteral("--label"), QStringLiteral("--size=") + QLatin1String(kWindowSize)},
                         offscreenEnvironment(), home.filePath(QStringLiteral("anchor-stderr.log")), failure);
    };
    // A returning trader's start: the first one fills the data home (directory, settings) unmeasured.
    client();
    anchor();
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.runTimedBy(client, anchor);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
}

// Start-up to the first quote painted on the quote page (watch-list rows, the
// chart's bars and the brief card's price shown).
void BM_StartupToFirstQuotePainted(benchmark::State &state)
{
    pairedStartups(state, QStringLiteral("first-quote"), "first-quote");
}
BENCHMARK(BM_StartupToFirstQuotePainted)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Start-up to the window's first frame, on the page a trader starts with.
void BM_StartupToFirstWindowShown(benchmark::State &state)
{
    pairedStartups(state, QStringLiteral("first-window"), "first-window");
}
BENCHMARK(BM_StartupToFirstWindowShown)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Warning lines the client wrote to its log files in `logDir` between the two
// wall-clock instants (ms since the epoch); nullopt with the reason in `why`
// when the files are missing or could not be decoded (a build whose log key
// is not the development one): no count is better than a count of 0.
std::optional<qint64> warningsBetween(const QString &logDir, qint64 fromMs, qint64 toMs, std::string &why)
{
    QStringList arguments{QStringLiteral(ZR_BENCH_LOG_KEY)};
    for (const QFileInfo &file : QDir(logDir).entryInfoList({QStringLiteral("*.logcompr")}, QDir::Files, QDir::Name))
        arguments.append(file.filePath());
    if (arguments.size() < 2) {
        why = "the client left no log file in " + logDir.toStdString();
        return std::nullopt;
    }
    QProcess logcat;
    logcat.start(QStringLiteral(ZR_BENCH_LOGCAT), arguments);
    if (!logcat.waitForFinished(kExitMs) || logcat.exitStatus() != QProcess::NormalExit || logcat.exitCode() != 0) {
        why = "zrlogcat could not decode the client's log (exit code " + std::to_string(logcat.exitCode()) + "): "
              + QString::fromLocal8Bit(logcat.readAllStandardError()).trimmed().right(300).toStdString();
        return std::nullopt;
    }
    // "2024-01-02 10:11:12.345 [warning] ...", stamped in the file sink's zone, UTC+8.
    const QTimeZone zone(8 * 3600);
    qint64 count = 0;
    qint64 dated = 0;
    for (const QByteArray &line : logcat.readAllStandardOutput().split('\n')) {
        const QDateTime at =
            QDateTime::fromString(QString::fromLatin1(line.left(23)), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (!at.isValid() || line.mid(23, 2) != " [")
            continue;
        ++dated;
        const qint64 ms = QDateTime(at.date(), at.time(), zone).toMSecsSinceEpoch();
        if (line.mid(24, 10) == "[warning] " && ms >= fromMs && ms <= toMs)
            ++count;
    }
    // A client that ran a soak logged its start at least: none read means the lines were not understood.
    if (dated == 0) {
        why = "the client's log decoded to no dated line";
        return std::nullopt;
    }
    return count;
}

struct SoakSide
{
    qint64 firstQuoteAtMs = -1; // on the benchmark's clock
    qint64 firstQuoteWallMs = 0;
    qint64 soakEndWallMs = 0;
    double cpuAtFirstQuote = 0;
    qint64 rssKiB = 0;          // at the soak's end
    qint64 peakRssKiB = 0;
    qint64 rssAfterMinuteKiB = 0; // the growth from here on is the soak's, not the start's
    qint64 rssLastStretchKiB = 0; // at the start of the last stretch of a long soak
    double cpuShare = 0;        // CPU seconds a second over the soak
    bool sampled = false;
};

// Resident memory after the soak with 1 000 watch-list rows pushed ten times
// a second each, both programs side by side on the same pushes (the platform
// sends every frame to every connection), then each one's whole-window
// repaint rate under that load, one after the other.
void BM_SoakMemoryAndRepaint(benchmark::State &state)
{
    const int soakMs = soakSeconds() * 1000;
    QTemporaryDir home;
    PlatformProgram platform(home.path(), {QStringLiteral("--fill-delay-ms=-1"), QStringLiteral("--watch-list-rows"),
                                           QString::number(kSoakRows)});
    if (!platform.isListening() || !home.isValid()) {
        state.SkipWithError("the platform program did not start");
        return;
    }
    for (auto _ : state) {
        ProbedProcess client(home.filePath(QStringLiteral("client-stderr.log")));
        ProbedProcess anchor(home.filePath(QStringLiteral("anchor-stderr.log")));
        client.start(QStringLiteral(ZR_BENCH_VELMORA),
                     clientArguments(platform, QStringLiteral("repaint:%1:%2").arg(soakMs + kClientRepaintDelayMs).arg(kRepaintForMs)),
                     clientEnvironment(home.path()));
        anchor.start(QStringLiteral(ZR_BENCH_ANCHOR_WINDOW),
                     {QStringLiteral("--size=") + QLatin1String(kWindowSize), QStringLiteral("--push-url=") + platform.pushUrl(),
                      QStringLiteral("--rows=%1").arg(kSoakRows),
                      QStringLiteral("--repaint=%1:%2").arg(soakMs + kAnchorRepaintDelayMs).arg(kRepaintForMs)},
                     offscreenEnvironment());

        QElapsedTimer clock;
        clock.start();
        SoakSide sides[2];
        ProbedProcess *processes[2] = {&client, &anchor};
        // Samples each side every second until its soak (counted from its first quote) is over.
        const bool soaked = pumpUntil(
            [&] {
                for (int i = 0; i < 2; ++i) {
                    SoakSide &side = sides[i];
                    ProbedProcess &process = *processes[i];
                    if (side.firstQuoteAtMs < 0 && process.line("first-quote")) {
                        side.firstQuoteAtMs = clock.elapsed();
                        side.firstQuoteWallMs = QDateTime::currentMSecsSinceEpoch();
                        side.cpuAtFirstQuote = cpuSeconds(process.pid());
                    }
                    if (side.firstQuoteAtMs < 0 || side.sampled)
                        continue;
                    const qint64 rss = residentKiB(process.pid());
                    side.peakRssKiB = std::max(side.peakRssKiB, rss);
                    if (side.rssAfterMinuteKiB == 0 && clock.elapsed() - side.firstQuoteAtMs >= kMinuteMs)
                        side.rssAfterMinuteKiB = rss;
                    if (soakMs > kLastStretchMs && side.rssLastStretchKiB == 0
                        && clock.elapsed() - side.firstQuoteAtMs >= soakMs - kLastStretchMs)
                        side.rssLastStretchKiB = rss;
                    if (clock.elapsed() - side.firstQuoteAtMs >= soakMs) {
                        side.rssKiB = rss;
                        side.soakEndWallMs = QDateTime::currentMSecsSinceEpoch();
                        side.cpuShare = (cpuSeconds(process.pid()) - side.cpuAtFirstQuote) * 1000.0 / soakMs;
                        side.sampled = true;
                    }
                }
                return sides[0].sampled && sides[1].sampled;
            },
            kFirstQuoteMs + soakMs);
        const auto clientRepaint = client.awaitLine("repaint", kAnchorRepaintDelayMs + kRepaintForMs + 60000);
        const auto anchorRepaint = anchor.awaitLine("repaint", kAnchorRepaintDelayMs + kRepaintForMs + 60000);
        const auto pushes = anchor.line("pushes");
        client.stop();
        anchor.stop();
        if (!soaked || !clientRepaint || !anchorRepaint || !pushes || clientRepaint->size() < 3
            || anchorRepaint->size() < 3 || pushes->size() < 3) {
            const std::string why = "the soak did not end with both probes' figures; client: " + client.errorTail()
                                    + "\nanchor: " + anchor.errorTail();
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(soakMs / 1000.0);
        const auto perSecond = [](const QList<QByteArray> &words) {
            return words[0].toDouble() * 1000.0 / std::max(1.0, words[1].toDouble());
        };
        const double fps = perSecond(*clientRepaint);
        const double anchorFps = perSecond(*anchorRepaint);
        state.counters["rss_mib"] = double(sides[0].rssKiB) / 1024.0;
        state.counters["anchor_rss_mib"] = double(sides[1].rssKiB) / 1024.0;
        state.counters["rss_ratio"] = double(sides[0].rssKiB) / double(std::max<qint64>(1, sides[1].rssKiB));
        state.counters["peak_rss_mib"] = double(sides[0].peakRssKiB) / 1024.0;
        state.counters["anchor_peak_rss_mib"] = double(sides[1].peakRssKiB) / 1024.0;
        if (soakMs > kMinuteMs) {
            const double minutes = double(soakMs - kMinuteMs) / kMinuteMs;
            state.counters["rss_growth_mib_per_min"] = double(sides[0].rssKiB - sides[0].rssAfterMinuteKiB) / 1024.0 / minutes;
            state.counters["anchor_rss_growth_mib_per_min"] =
                double(sides[1].rssKiB - sides[1].rssAfterMinuteKiB) / 1024.0 / minutes;
        }
        if (soakMs > kLastStretchMs) {
            state.counters["rss_growth_last_20min_mib"] = double(sides[0].rssKiB - sides[0].rssLastStretchKiB) / 1024.0;
            state.counters["anchor_rss_growth_last_20min_mib"] =
                double(sides[1].rssKiB - sides[1].rssLastStretchKiB) / 1024.0;
        }
        state.counters["cpu_share"] = sides[0].cpuShare;
        state.counters["anchor_cpu_share"] = sides[1].cpuShare;
        state.counters["fps"] = fps;
        state.counters["anchor_fps"] = anchorFps;
        // Time a frame over the anchor's: the repaint's cost_ratio.
        state.counters["frame_cost_ratio"] = anchorFps / std::max(0.001, fps);
        state.counters["client_rows"] = clientRepaint->at(2).toDouble();
        // Brief quotes the anchor received a row and second: the load both had.
        state.counters["pushes_per_row_s"] = perSecond(*pushes) / std::max(1.0, pushes->at(2).toDouble());
        state.counters["soak_s"] = soakMs / 1000.0;
        // The client's log, written out at its exit: warnings a second over its soak.
        std::string why;
        const std::optional<qint64> warnings = warningsBetween(
            home.filePath(QStringLiteral("log")), sides[0].firstQuoteWallMs, sides[0].soakEndWallMs, why);
        if (!warnings) {
            const std::string error = "warnings_per_s: " + why;
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["warnings_per_s"] =
            double(*warnings) * 1000.0 / double(std::max<qint64>(1, sides[0].soakEndWallMs - sides[0].firstQuoteWallMs));
    }
}
BENCHMARK(BM_SoakMemoryAndRepaint)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
