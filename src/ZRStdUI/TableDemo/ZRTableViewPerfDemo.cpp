/*
 * Hosts the table under test and times three things: building the columns, filling in the rows and
 * scrolling through them. The constructor builds the widgets and columns; the first show, or the
 * generate button, starts a run on the global thread pool. Its rows come back to the main thread
 * through a queued call, which fills and shows the table and rewrites the report. A run number,
 * raised at each start, tells the current result from outdated ones. The scroll test works on
 * whatever rows are loaded and adds its figures to the same report.
 */
#include "ZRStdUI/TableDemo/ZRTableViewPerfDemo.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCellNumberRenderer.h"
#include "ZRStdUI/StdUI/ZRCellPercentRenderer.h"
#include "ZRStdUI/StdUI/ZRCellPriceRenderer.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSwitch.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/TableDemo/ZRPerfDemoRenderers.h"
#include "ZRStdUI/TableDemo/ZRPerfDemoRowGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

namespace {

enum Kind { kText, kPrice, kPercent, kNumber, kVolume, kTrendButtons, kThumbnail, kSwitch };

// The static description of one column. The decimals reach the renderer for price, number and
// volume columns; the other kinds do not use them.
struct ColumnSpec
{
    const char *title;
    int width;
    Kind kind;
    int decimals;
};

// The order must follow the cells written by the row generator: index 2 is the last price, 9 the
// volume, 19 the trend text, 20 the picture and 21 the switch flag. Insert or move an entry here
// and there together.
const ColumnSpec kColumns[] = {
    {"代码", 70, kText, 0},         {"名称", 160, kText, 0},        {"最新价", 80, kPrice, 3},
    {"涨跌额", 80, kPrice, 3},      {"涨跌幅", 80, kPercent, 2},    {"昨收", 80, kNumber, 3},
    {"今开", 80, kNumber, 3},       {"最高", 80, kNumber, 3},       {"最低", 80, kNumber, 3},
    {"成交量(手)", 110, kVolume, 0}, {"成交额(万)", 100, kNumber, 2}, {"换手率", 80, kPercent, 2},
    {"量比", 70, kNumber, 2},       {"市盈率(TTM)", 100, kNumber, 2}, {"总市值", 110, kNumber, 2},
    {"流通市值", 110, kNumber, 2},  {"市盈率(动)", 90, kNumber, 2},  {"市净率", 70, kNumber, 2},
    {"市销率", 70, kNumber, 2},     {"操作", 120, kTrendButtons, 0}, {"缩略图", 80, kThumbnail, 0},
    {"开关", 80, kSwitch, 0},
};
// Taken from the array, so the column loops and the report follow when an entry is added.
constexpr int kColumnCount = int(std::size(kColumns));

// Creates a new renderer for each column, with the given parent. The switch has no default branch,
// which lets a compiler warn about a kind that was added without a case; the null return is for a
// value outside the enumeration.
ZRDefaultDelegate *makeRenderer(const ColumnSpec &columnInfo, QObject *parent)
{
    switch (columnInfo.kind) {
    case kText:
        return new ZRCellTextRenderer(parent);
    case kPrice:
        return new ZRCellPriceRenderer(columnInfo.decimals, parent);
    case kPercent:
        return new ZRCellPercentRenderer(parent);
    case kNumber:
    case kVolume:
        return new ZRCellNumberRenderer(columnInfo.decimals, parent);
    case kTrendButtons:
        return new ZRPerfDemoTrendButtonsRenderer(parent);
    case kThumbnail:
        return new ZRPerfDemoThumbnailRenderer(parent);
    case kSwitch:
        return new ZRPerfDemoSwitchRenderer(parent);
    }
    return nullptr;
}

// Chooses the headers that are right-aligned in the design style; volume counts as numeric
// although it has a kind of its own.
bool isNumeric(Kind kind)
{
    return kind == kPrice || kind == kPercent || kind == kNumber || kind == kVolume;
}

} // namespace

ZRTableViewPerfDemo::ZRTableViewPerfDemo(QWidget *parent)
    : QWidget(parent)
{
    // The page comes first because buildColumns needs m_table. The timer covers just the creation
    // of the renderers and setColumns, not the widgets of the page. The table then stays hidden
    // until a run has delivered its rows.
    buildPage();
    QElapsedTimer timer;
    timer.start();
    buildColumns();
    m_columnBuildMs = timer.elapsed();
    m_table->hide();
}

ZRTableViewPerfDemo::~ZRTableViewPerfDemo() = default;

// " 500 " gives 500 and "500000" is cut to 200000, while "0", "-3" and "12abc" give 10000. A
// number too large for 64 bits fails to parse, so it also gives the default and not the maximum.
int ZRTableViewPerfDemo::parseRowCount(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value <= 0)
        return kDefaultRows;
    // The limit is applied in 64 bits before the cast, so the narrowing to int cannot overflow.
    return int(qMin<qlonglong>(value, kMaxRows));
}

void ZRTableViewPerfDemo::buildPage()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto *bar = new QHBoxLayout;
    auto *title = new ZRLabel(QStringLiteral("ZRTableView 性能测试 Demo"), this);
    title->setZrStyle(ZRLabel::kH2);
    bar->addWidget(title);
    bar->addStretch();
    auto *rowsLabel = new ZRLabel(QStringLiteral("行数："), this);
    rowsLabel->setTextColorKey(QStringLiteral("ct-text-h2"));
    bar->addWidget(rowsLabel);
    m_rowCountEdit = new ZRLineEdit(QString::number(kDefaultRows), this);
    m_rowCountEdit->setFixedWidth(100);
    bar->addWidget(m_rowCountEdit);
    auto *generateButton = new ZRButton(this);
    generateButton->setText(QStringLiteral("生成数据"));
    generateButton->setZrStyle(ZRButton::kPrimary);
    bar->addWidget(generateButton);
    auto *scrollButton = new ZRButton(this);
    scrollButton->setText(QStringLiteral("滚动压测"));
    scrollButton->setZrStyle(ZRButton::kSecondary);
    bar->addWidget(scrollButton);
    m_headerButton = new ZRButton(this);
    m_headerButton->setText(QStringLiteral("表头样式：默认"));
    m_headerButton->setZrStyle(ZRButton::kSecondary);
    bar->addWidget(m_headerButton);
    layout->addLayout(bar);

    m_report = new ZRLabel(QStringLiteral("切换到本页后将自动在后台生成数据…"), this);
    m_report->setTextColorKey(QStringLiteral("ct-text-h2"));
    m_report->setWordWrap(true);
    layout->addWidget(m_report);

    m_table = new ZRTableView(this);
    m_table->setRowGridLineVisible(true);
    m_table->setColumnGridLineVisible(true);
    m_table->verticalHeader()->setDefaultSectionSize(48);
    if (auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(m_table->horizontalHeader()))
        header->setFrozenColumnCount(1);
    layout->addWidget(m_table, 1);

    connect(generateButton, &QAbstractButton::clicked, this, &ZRTableViewPerfDemo::generate);
    connect(scrollButton, &QAbstractButton::clicked, this, &ZRTableViewPerfDemo::runScrollTest);
    connect(m_headerButton, &QAbstractButton::clicked, this, &ZRTableViewPerfDemo::toggleHeaderStyle);
    // Has to come after the table and the header button are created, since it uses both.
    applyHeaderStyle();
}

void ZRTableViewPerfDemo::buildColumns()
{
    QList<ZRTableColumn> columns;
    for (int c = 0; c < kColumnCount; ++c) {
        const ColumnSpec &columnInfo = kColumns[c];
        ZRTableColumn column;
        column.column = c;
        // The titles are plain char literals and are decoded as UTF-8, so this source has to be
        // compiled with UTF-8 literals.
        column.title = QString::fromUtf8(columnInfo.title);
        column.width = columnInfo.width;
        column.visible = true;
        column.sortable = false;
        column.resizeMode = 0;
        column.delegate = makeRenderer(columnInfo, m_table);
        // The factory supplies the widget that ZRPerfDemoSwitchRenderer receives as its editor;
        // the renderer itself paints nothing.
        if (columnInfo.kind == kSwitch)
            column.widgetFactory = [](QWidget *parent) { return new ZRSwitch(parent); };
        columns << column;
    }
    m_table->setColumns(columns);
}

ZRTableView *ZRTableViewPerfDemo::table() const
{
    return m_table;
}

QString ZRTableViewPerfDemo::reportText() const
{
    return m_report->text();
}

int ZRTableViewPerfDemo::requestedRows() const
{
    return m_requestedRows;
}

double ZRTableViewPerfDemo::scrollFrameRate() const
{
    return m_scrollFps;
}

// Generation waits for the first show, so a page that is never opened costs no rows. Later shows,
// such as switching back to the page, keep the existing data.
void ZRTableViewPerfDemo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    startGeneration(parseRowCount(m_rowCountEdit->text()));
}

void ZRTableViewPerfDemo::generate()
{
    if (auto *vector = dynamic_cast<VectorTableAdapter *>(m_table->adapter()))
        vector->clear();
    // Set here too, so that a call before the first show does not lead to a second run when the
    // page appears.
    m_started = true;
    startGeneration(parseRowCount(m_rowCountEdit->text()));
}

// Starts a run and returns at once. The worker touches no widget: it gets the row count by value
// and hands its result to the main thread. The page may be destroyed meanwhile, which is why the
// guard is carried along and examined there.
void ZRTableViewPerfDemo::startGeneration(int rows)
{
    m_requestedRows = rows;
    m_generationMs = 0;
    m_fillMs = 0;
    m_table->hide();
    m_report->setText(QStringLiteral("正在后台生成数据…"));
    // After two quick starts the runs are numbered 1 and 2. When the rows of run 1 arrive,
    // m_generationId is already 2 and they are dropped; otherwise both batches would be added to
    // the table.
    const int generation = ++m_generationId;
    QPointer<ZRTableViewPerfDemo> guard(this);
    // The pool is waited for when the application ends, so the queued call
    // never reaches a destroyed application object.
    QThreadPool::globalInstance()->start([guard, generation, rows] {
        QElapsedTimer timer;
        timer.start();
        // The shared pointer lets the lambda be copied without copying the rows, and lets its
        // const body still move them out.
        auto list = std::make_shared<QList<ZRTableRow>>(ZRPerfDemoRowGenerator::generate(rows));
        const qint64 elapsed = timer.elapsed();
        // The application object is the context, not the page, because the page may be gone by the
        // time the worker finishes.
        QMetaObject::invokeMethod(
            qApp,
            [guard, generation, list, elapsed] {
                ZRTableViewPerfDemo *demo = guard.data();
                if (!demo || generation != demo->m_generationId)
                    return; // a newer generation or a closed page
                demo->m_generationMs = elapsed;
                QElapsedTimer fill;
                fill.start();
                // The fill time covers addRows alone; showing and painting the table come after
                // the measurement.
                demo->m_table->addRows(std::move(*list));
                demo->m_fillMs = fill.elapsed();
                demo->m_table->show();
                demo->updateReport();
                Q_EMIT demo->rowsShown(generation);
            },
            Qt::QueuedConnection);
    });
}

// Measures painted frames. An empty table, or one whose rows fit the viewport, has a scroll
// maximum of 0 and leaves with a message.
void ZRTableViewPerfDemo::runScrollTest()
{
    QScrollBar *bar = m_table->verticalScrollBar();
    const int maximum = bar->maximum();
    if (maximum <= 0) {
        m_report->setText(QStringLiteral("表格暂无数据，请先生成数据"));
        return;
    }
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k <= 200; ++k) {
        // Multiplying in 64 bits avoids overflow for a large maximum. With a maximum of 1000, k =
        // 3 gives 15, and k = 200 lands exactly on 1000.
        bar->setValue(int(qint64(k) * maximum / 200));
        // repaint() paints before it returns; update() would let several steps merge into one
        // paint and the frame count would be wrong.
        m_table->viewport()->repaint();
        // Leaving out user input keeps a click from starting this test again inside its own loop.
        // Other events, including a finished run's queued call, are still delivered.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_scrollMs = timer.elapsed();
    // 201 frames times 1000 ms per second: 3000 ms gives 67 frames per second. A time below 1 ms
    // gives 0 and avoids a division by zero.
    m_scrollFps = m_scrollMs < 1 ? 0 : 201000.0 / double(m_scrollMs);
    updateReport();
}

void ZRTableViewPerfDemo::toggleHeaderStyle()
{
    m_designHeader = !m_designHeader;
    applyHeaderStyle();
}

void ZRTableViewPerfDemo::applyHeaderStyle()
{
    auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(m_table->horizontalHeader());
    if (!header)
        return;
    // In the default mode the untouched, default-constructed style is applied, which takes back
    // the design values.
    ZRHeaderStyle style;
    if (m_designHeader) {
        style.backgroundColor = QStringLiteral("ct-block-page");
        style.borderColor = QStringLiteral("ct-line-list");
        style.textColor = QStringLiteral("ct-text-h2");
        style.padding = QMargins(8, 4, 8, 4);
        style.height = 32;
        style.borderVisible = true;
        style.fontSizeToken = QStringLiteral("caption1");
        style.contentStyle = 1;
    }
    m_table->setHeaderStyle(style);
    header->setSectionGridVisible(!m_designHeader);
    for (int c = 0; c < kColumnCount; ++c) {
        const bool right = m_designHeader && isNumeric(kColumns[c].kind);
        header->setSectionAlignment(c, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    {
        // The demo's columns refuse sorting; this only shows the arrow.
        const QSignalBlocker blocker(header);
        header->setSortIndicator(m_designHeader ? 3 : -1, Qt::DescendingOrder);
        header->setSortIndicatorShown(m_designHeader);
    }
    header->setTopBorderVisible(false);
    header->viewport()->update();
    m_headerButton->setText(m_designHeader ? QStringLiteral("表头样式：设计稿") : QStringLiteral("表头样式：默认"));
}

// Puts the latest figures together. Multiplying before dividing keeps the precision: 10000 rows in
// 40 ms are 250000 rows per second, and a fill below 1 ms reports 0. The scroll figures stay those
// of the last scroll test, or 0 before the first.
void ZRTableViewPerfDemo::updateReport()
{
    const qint64 rowsPerSecond = m_fillMs < 1 ? 0 : qint64(m_requestedRows) * 1000 / m_fillMs;
    QString text = QStringLiteral("列数：%1    行数：%2\n").arg(kColumnCount).arg(m_requestedRows);
    text += QStringLiteral("建列耗时：%1 ms\n").arg(m_columnBuildMs);
    text += QStringLiteral("数据生成：%1 ms（子线程）\n").arg(m_generationMs);
    text += QStringLiteral("填充耗时：%1 ms（约 %2 行/秒）\n").arg(m_fillMs).arg(rowsPerSecond);
    text += QStringLiteral("全表滚动：%1 ms（约 %2 帧/秒）\n").arg(m_scrollMs).arg(m_scrollFps, 0, 'f', 1);
    m_report->setText(text);
}

// The C linkage declared in the header gives this factory an unmangled name that can be looked up
// at run time. The parent owns the page; with a null parent the caller does.
QWidget *ZRTableViewPerfDemoCreate(QWidget *parent)
{
    return new ZRTableViewPerfDemo(parent);
}
