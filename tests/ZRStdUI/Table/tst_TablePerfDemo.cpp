/*
 * Checks the table performance demo: parsing the row count, generating rows, and showing them in
 * the page. The first two are plain static calls, while the page tests create widgets through the
 * shared fixture. generate returns before its rows are shown, so a test waits for rowsShown, whose
 * argument tells which generation arrived.
 */
#include "ZRTableTestSupport.h"

#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/TableDemo/ZRPerfDemoRowGenerator.h"
#include "ZRStdUI/TableDemo/ZRTableViewPerfDemo.h"

#include <QSignalSpy>

#include <future>

namespace {

// Separate from TablePerfDemoRows, because GoogleTest does not let one suite mix TEST and TEST_F.
class TablePerfDemo : public zrtest::TableFixture
{
};

} // namespace

TEST(TablePerfDemoRows, RowCountFromTheEdit)
{
    // Text that is no positive int gives 10000, which includes a number too long for an int.
    // Surrounding blanks are ignored, and larger values are capped at 200000.
    const QList<std::pair<QString, int>> cases = {
        {QStringLiteral("0"), 10000},       {QStringLiteral("-5"), 10000},    {QStringLiteral("abc"), 10000},
        {QStringLiteral(""), 10000},        {QStringLiteral(" 250 "), 250},   {QStringLiteral("999999"), 200000},
        {QStringLiteral("99999999999999999999"), 10000},
    };
    for (const auto &[text, rows] : cases)
        EXPECT_EQ(ZRTableViewPerfDemo::parseRowCount(text), rows) << text.toStdString();
}

TEST(TablePerfDemoRows, SameRowsEveryRunAndSharedThumbnails)
{
    const QList<ZRTableRow> a = ZRPerfDemoRowGenerator::generate(50);
    const QList<ZRTableRow> b = ZRPerfDemoRowGenerator::generate(50);
    ASSERT_EQ(a.size(), 50);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a[i].cells.size(), 22);
        for (int c = 0; c < 22; ++c)
            EXPECT_EQ(a[i].cells[c], b[i].cells[c]) << i << " " << c;
    }
    EXPECT_TRUE(a[0].cells[21].toBool());
    EXPECT_FALSE(a[1].cells[21].toBool());
    const double prev = a[3].cells[5].toDouble();
    EXPECT_GE(prev, 0.1);
    EXPECT_LT(prev, 20.0);

    // Two generations at once share the images drawn once.
    auto other = std::async(std::launch::async, [] { return ZRPerfDemoRowGenerator::generate(9); });
    const QList<ZRTableRow> here = ZRPerfDemoRowGenerator::generate(9);
    const QList<ZRTableRow> there = other.get();
    // Equal cache keys mean the QImage objects share the same pixel data, and not just equal
    // pictures.
    EXPECT_EQ(here[8].cells[20].value<QImage>().cacheKey(), there[8].cells[20].value<QImage>().cacheKey());
    EXPECT_EQ(here[8].cells[20].value<QImage>().cacheKey(), ZRPerfDemoRowGenerator::thumbnails().at(0).cacheKey());
    EXPECT_EQ(ZRPerfDemoRowGenerator::thumbnails().at(0).size(), QSize(56, 36));
}

TEST_F(TablePerfDemo, ScrollTestOnAnEmptyTableOnlyReports)
{
    std::unique_ptr<QWidget> page(ZRTableViewPerfDemoCreate(nullptr));
    auto *demo = qobject_cast<ZRTableViewPerfDemo *>(page.get());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->table()->model()->columnCount(), 22);
    EXPECT_EQ(demo->table()->frozenColumnCount(), 1);
    // With no rows the call must stop at a message and must not generate any data itself.
    demo->runScrollTest();
    EXPECT_EQ(demo->reportText(), QStringLiteral("表格暂无数据，请先生成数据"));
    EXPECT_EQ(demo->table()->model()->rowCount(), 0);
}

TEST_F(TablePerfDemo, OnlyTheLastGenerationIsShown)
{
    ZRTableViewPerfDemo demo;
    auto *edit = demo.findChild<ZRLineEdit *>();
    ASSERT_NE(edit, nullptr);
    QSignalSpy shown(&demo, &ZRTableViewPerfDemo::rowsShown);
    edit->setText(QStringLiteral("30"));
    demo.generate();
    edit->setText(QStringLiteral("50"));
    // The second call comes before the event loop runs again, so the answer of the first is
    // already out of date when it arrives.
    demo.generate();
    ASSERT_TRUE(shown.wait(30000));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 2);
    // The first generation's answer, if still queued, must change nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(demo.table()->model()->rowCount(), 50);
    EXPECT_EQ(demo.requestedRows(), 50);
    EXPECT_TRUE(demo.reportText().startsWith(QStringLiteral("列数：22    行数：50\n")));

    demo.resize(1000, 600);
    demo.show();
    demo.runScrollTest();
    // Only the label is compared, as measured times differ from run to run.
    EXPECT_TRUE(demo.reportText().contains(QStringLiteral("全表滚动：")));
}
