/*
 * Drives two demo widgets with synthesised scrolling, wheel and mouse input and checks the rows,
 * states and pictures of the ZRListView inside them. The paging tests share one path: scroll to
 * the end until the view asks for a page, wait for the delayed answer, pull at the top to refresh,
 * then page again. The picture tests serve generated images from a test HTTP server and judge rows
 * by grabbed pixels. The picture list is static state shared by the feed demos, so the fixture
 * saves it before a test and restores it afterwards. Tests that change the list call setPostCount
 * next, which brings the new pictures into the rows.
 */
#include "ZRListTestSupport.h"

#include "../StdUI/ZRStdUITestSupport.h"
#include "ZRStdUI/List/ZRFeedListDemo.h"
#include "ZRStdUI/List/ZRListView.h"
#include "ZRStdUI/List/ZRListViewDemo.h"
#include "platform/Image/ZRTestImageServer.h"
#include "platform/ZRTestHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Used where a test only waits for an answer; tests that need an answer to come late, after
// another one, set 1000 instead.
constexpr int kShortDelayMs = 20;

// Scrolls to the end until the view asks for more (measuring rows near the
// end may move the end while it is reached).
bool scrollUntilLoadMore(ZRListView *view)
{
    // The spy is connected before the first scroll because the signal can fire inside setValue. It
    // starts at zero, so an earlier page request does not count.
    QSignalSpy spy(view, &ZRListView::loadMoreTriggered);
    return zrtest::waitFor([&] {
        // The maximum is read again on each poll, since the previous step may have measured rows
        // and moved the end.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        return spy.count() > 0;
    });
}

// Pulls at the top with touchpad deltas of 200 pixels.
void touchpadPull(ZRListView *view)
{
    // The view has to stand at the top, or the deltas would scroll the list instead of pulling it.
    view->verticalScrollBar()->setValue(0);
    // Two deltas of 100 add up to the 200 pixels at which a touchpad pull refreshes, without any
    // ScrollEnd.
    zrtest::sendWheel(view->viewport(), QPoint(0, 100), QPoint(), Qt::ScrollBegin);
    zrtest::sendWheel(view->viewport(), QPoint(0, 100), QPoint(), Qt::ScrollUpdate);
}

// Pulls from the top with the left hand of the gesture fixed at x 40, so that only the vertical
// distance matters. The refresh starts on the release, not on the move.
void mousePull(ZRListView *view)
{
    view->verticalScrollBar()->setValue(0);
    zrtest::sendMouse(view->viewport(), QEvent::MouseButtonPress, {40, 5});
    // From y 5 to y 260 is 255 pixels, well past the 200 a mouse pull needs.
    zrtest::sendMouse(view->viewport(), QEvent::MouseMove, {40, 260});
    zrtest::sendMouse(view->viewport(), QEvent::MouseButtonRelease, {40, 260});
}

// Finds the footer by its object name, because the label is a child of the view and not of a row.
// The result is null when no label bears that name.
QLabel *footerOf(ZRListView *view)
{
    return view->findChild<QLabel *>(QStringLiteral("zrListFooter"));
}

// Makes a single-coloured 160 x 90 picture and returns it as file bytes, ready to be served. The
// format name is handed to QImage::save, here "PNG" or "JPG".
QByteArray encoded(const QColor &color, const char *format)
{
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the whole encoded file once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The picture widgets of the rows on screen.
QList<QWidget *> pictureViews(ZRFeedListDemo &demo)
{
    QList<QWidget *> out;
    for (int p = 0; p < demo.visibleCount(); ++p) {
        // Rows out of sight have no holder and are skipped. In a row, the picture is told from its
        // siblings by its shape: a visible direct child 150 pixels tall that is not a label. A new
        // picture height in the demo has to be followed here.
        if (ZRListViewHolder *holder = demo.listView()->holderAt(p)) {
            for (QWidget *w : holder->itemView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (w->height() == 150 && w->isVisibleTo(holder) && !qobject_cast<QLabel *>(w))
                    out << w;
        }
    }
    return out;
}

// True as well when no picture is on screen, so callers assert that pictureViews is not empty
// wherever that could hide a failure.
bool allPicturesAre(ZRFeedListDemo &demo, const QColor &colour)
{
    for (QWidget *w : pictureViews(demo)) {
        // Samples one pixel in the middle of the picture, 75 being half of its height of 150. The
        // tolerance of 8 allows for JPEG, which does not keep colours exactly.
        if (!zrtest::near(zrtest::grab(*w).pixelColor(w->width() / 2, 75).rgba(), colour, 8))
            return false;
    }
    return true;
}

// Gives the tests a known colour table and keeps changes to the static picture list from reaching
// the next test.
class ListDemos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The rich text test depends on two of these values: ct-text-highlight (#FF6600) colours
        // the tags and ct-text-h3 (#808080) the comment authors.
        zrtest::loadTables(dir,
                           "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#204060</color>"
                           "<color name=\"ct-text-h3\">#808080</color><color name=\"ct-text-highlight\">#FF6600</color>"
                           "<color name=\"ct-block-card\">#EEEEEE</color><color name=\"ct-line-list\">#DDDDDD</color>"
                           "<color name=\"ct-text-anti\">#FFFFFF</color></m>",
                           "<s/>", "<m/>");
        // Read before the test body runs, so this is the list as it was before any change by the
        // test.
        savedImages = ZRFeedListDemo::imageUrls();
    }
    void TearDown() override { ZRFeedListDemo::setImageUrls(savedImages); }

    // A member rather than a local of SetUp: the directory is deleted with the object, so it lasts
    // through the whole test.
    QTemporaryDir dir;
    QStringList savedImages;
};

} // namespace

// Follows the list through its three pages of 100 to the end, then checks that a refresh undoes
// both the added items and the "no more" state.
TEST_F(ListDemos, ListDemoLoadsMoreUntil10300AndRefreshOpensTheEndAgain)
{
    ZRListViewDemo demo;
    demo.setResponseDelayMs(kShortDelayMs);
    demo.setLoadMoreEnabled(true);
    demo.setPullToRefreshEnabled(true);
    demo.useFixedHeight(40);
    demo.resize(300, 400);
    demo.show();
    ZRListView *view = demo.listView();
    EXPECT_EQ(demo.items().size(), 10000);

    // 10000 items at the start plus 100 a page; the third page is the last one.
    const int expected[] = {10100, 10200, 10300};
    for (int count : expected) {
        ASSERT_TRUE(scrollUntilLoadMore(view));
        // Waiting for the state to leave kLoading, not for the count, makes the next line a real
        // check of the page size.
        ASSERT_TRUE(zrtest::waitFor([&] { return view->loadMoreState() != ZRListView::kLoading; }));
        EXPECT_EQ(demo.items().size(), count);
    }
    EXPECT_EQ(view->loadMoreState(), ZRListView::kNoMoreData);
    // The last page moved the end down, so the view has to be scrolled again before the footer is
    // in sight.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_TRUE(footerOf(view)->isVisibleTo(view));
    EXPECT_EQ(footerOf(view)->text(), QStringLiteral("没有更多数据"));
    // Items are numbered from 0, so the 10300th is "Item 10299".
    EXPECT_EQ(demo.items().last(), QStringLiteral("Item 10299"));

    // The refresh goes back to 10 000 items; the 300 others can be loaded again.
    mousePull(view);
    ASSERT_TRUE(view->isRefreshing());
    ASSERT_TRUE(zrtest::waitFor([&] { return !view->isRefreshing(); }));
    EXPECT_EQ(demo.items().size(), 10000);
    // Were the state still kNoMoreData, the shortened list could not grow again, and the scroll
    // below would wait in vain.
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoadIdle);
    ASSERT_TRUE(scrollUntilLoadMore(view));
    ASSERT_TRUE(zrtest::waitFor([&] { return demo.items().size() == 10100; }));
}

// A page asked for before a refresh and answered after it must not land on
// the refreshed list: the refresh answers at once, the page a second later.
TEST_F(ListDemos, ListDemoDropsAPageAskedForBeforeARefresh)
{
    ZRListViewDemo demo;
    demo.setLoadMoreEnabled(true);
    demo.setPullToRefreshEnabled(true);
    demo.useFixedHeight(40);
    demo.resize(300, 400);
    demo.show();
    ZRListView *view = demo.listView();

    // The delay is changed between two requests: the page asked for under 1000 ms keeps that
    // delay, while the refresh that follows gets 0. This is what makes the answers arrive in the
    // reverse order.
    demo.setResponseDelayMs(1000);
    ASSERT_TRUE(scrollUntilLoadMore(view));
    demo.setResponseDelayMs(0);
    mousePull(view);
    ASSERT_TRUE(view->isRefreshing());
    ASSERT_TRUE(zrtest::waitFor([&] { return !view->isRefreshing(); }));
    // Ending the refresh must not end the load, for the page request is still running. It also
    // proves that the refresh really overtook the page.
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoading) << "the page is still due";

    // A dropped page still has to finish its load; if the state stayed at kLoading, the view would
    // not ask for a page again.
    ASSERT_TRUE(zrtest::waitFor([&] { return view->loadMoreState() != ZRListView::kLoading; }));
    EXPECT_EQ(demo.items().size(), 10000) << "the late page was dropped";
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoadIdle);
    ASSERT_TRUE(scrollUntilLoadMore(view));
    ASSERT_TRUE(zrtest::waitFor([&] { return demo.items().size() == 10100; }));
    // The new page follows directly on the refreshed 10000 items, so its last one is number 10099.
    EXPECT_EQ(demo.items().last(), QStringLiteral("Item 10099"));
}

// Drags the first row onto the third and then switches one demo through grid, flow, linear and
// reversed layouts.
TEST_F(ListDemos, ListDemoDragsRowsAndSwitchesLayouts)
{
    ZRListViewDemo demo;
    demo.setDragReorderEnabled(true);
    demo.resize(300, 400);
    demo.show();
    ZRListView *view = demo.listView();
    ASSERT_TRUE(view->holderAt(2));
    // Both points are taken before the press, since rows may shift once the drag is running.
    const QPoint from = view->holderAt(0)->geometry().center();
    const QPoint to = view->holderAt(2)->geometry().center();
    zrtest::sendMouse(view->viewport(), QEvent::MouseButtonPress, from);
    // A short first move of 10 pixels exceeds the 7 that still count as a click and starts the
    // drag; the next move goes to the target.
    zrtest::sendMouse(view->viewport(), QEvent::MouseMove, from + QPoint(0, 10));
    zrtest::sendMouse(view->viewport(), QEvent::MouseMove, to);
    zrtest::sendMouse(view->viewport(), QEvent::MouseButtonRelease, to);
    // Position 0 moves to position 2 and the two rows it passes move up: 0, 1, 2, 3 becomes 1, 2,
    // 0, 3.
    EXPECT_EQ(demo.items().mid(0, 4), (QStringList{"Item 1", "Item 2", "Item 0", "Item 3"}));
    EXPECT_EQ(zrtest::holderText(view->holderAt(2)), QStringLiteral("Item 0"));

    demo.useGridLayout(3);
    demo.useFixedHeight(60);
    const int third = view->viewport()->width() / 3;
    EXPECT_EQ(view->holderAt(0)->geometry(), QRect(0, 0, third, 60));
    EXPECT_EQ(view->holderAt(1)->geometry(), QRect(third, 0, third, 60));
    EXPECT_EQ(view->holderAt(4)->geometry(), QRect(third, 60, third, 60));

    demo.useFlowLayout();
    // QRect::right() is the last pixel inside the rectangle, so the neighbour begins one further.
    EXPECT_EQ(view->holderAt(1)->geometry().left(), view->holderAt(0)->geometry().right() + 1);
    demo.useLinearLayout();
    demo.setReverseLayout(true);
    EXPECT_EQ(view->holderAt(9999)->geometry().top(), 0) << "the last item comes first";
}

// Posts are all generated first and revealed in pages of 500, so postCount and visibleCount differ
// until the end is reached.
TEST_F(ListDemos, FeedDemoRevealsPagesAndRefreshOpensTheEndAgain)
{
    ZRFeedListDemo demo;
    demo.setResponseDelayMs(kShortDelayMs);
    demo.resize(360, 600);
    // A count below 1 is raised to 1.
    demo.setPostCount(0);
    EXPECT_EQ(demo.postCount(), 1);
    demo.setPostCount(1200);
    demo.show();
    EXPECT_EQ(demo.postCount(), 1200) << "a show after setPostCount generates nothing";
    EXPECT_EQ(demo.visibleCount(), 500);
    ZRListView *view = demo.listView();

    ASSERT_TRUE(scrollUntilLoadMore(view));
    ASSERT_TRUE(zrtest::waitFor([&] { return view->loadMoreState() != ZRListView::kLoading; }));
    EXPECT_EQ(demo.visibleCount(), 1000);
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoadIdle);
    ASSERT_TRUE(scrollUntilLoadMore(view));
    ASSERT_TRUE(zrtest::waitFor([&] { return view->loadMoreState() != ZRListView::kLoading; }));
    // The last page is a short one: only 200 of the 1200 posts are left after 1000.
    EXPECT_EQ(demo.visibleCount(), 1200);
    EXPECT_EQ(view->loadMoreState(), ZRListView::kNoMoreData);

    touchpadPull(view);
    ASSERT_TRUE(view->isRefreshing());
    ASSERT_TRUE(zrtest::waitFor([&] { return !view->isRefreshing(); }));
    // The refresh goes back to the first page of 500 while the remaining posts wait to be revealed
    // again.
    EXPECT_EQ(demo.visibleCount(), 500);
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoadIdle) << "the rest can be reached again";
    ASSERT_TRUE(scrollUntilLoadMore(view));
    ASSERT_TRUE(zrtest::waitFor([&] { return demo.visibleCount() == 1000; }));
}

TEST_F(ListDemos, FeedDemoDropsAPageAskedForBeforeARefresh)
{
    ZRFeedListDemo demo;
    demo.resize(360, 600);
    demo.setPostCount(1200);
    demo.show();
    ZRListView *view = demo.listView();

    // Same order of answers as in the list demo: the page waits a second and the refresh, asked
    // for later, is answered first.
    demo.setResponseDelayMs(1000);
    ASSERT_TRUE(scrollUntilLoadMore(view));
    demo.setResponseDelayMs(0);
    touchpadPull(view);
    ASSERT_TRUE(view->isRefreshing());
    ASSERT_TRUE(zrtest::waitFor([&] { return !view->isRefreshing(); }));
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoading) << "the page is still due";

    ASSERT_TRUE(zrtest::waitFor([&] { return view->loadMoreState() != ZRListView::kLoading; }));
    // Had the late page been accepted, 1000 posts would be visible here.
    EXPECT_EQ(demo.visibleCount(), 500) << "the late page was dropped";
    EXPECT_EQ(view->loadMoreState(), ZRListView::kLoadIdle);
    ASSERT_TRUE(scrollUntilLoadMore(view));
    ASSERT_TRUE(zrtest::waitFor([&] { return demo.visibleCount() == 1000; }));
}

// Checks the generated posts as plain data first, then the labels and distances in the rows made
// from them.
TEST_F(ListDemos, FeedPostsAndRows)
{
    const ZRFeedListDemo::FeedPost first = ZRFeedListDemo::generatePost(0);
    EXPECT_EQ(first.commentCount, 4);
    EXPECT_EQ(first.comments.size(), 4);
    EXPECT_EQ(ZRFeedListDemo::generatePost(21).commentCount, 4) << "every seventh post";
    // Generating the same index twice must give the same text, so a post does not depend on when
    // it is made.
    EXPECT_EQ(ZRFeedListDemo::generatePost(123).body, ZRFeedListDemo::generatePost(123).body);
    int withoutImage = -1;
    int withImage = -1;
    // The conditional picks the variable to assign, and the loop runs until both are set. The kind
    // found first may be overwritten on the way: with pictures in posts 1 and 2 but not in 3, it
    // ends with withImage = 2 and withoutImage = 3.
    for (int i = 1; i < 200 && (withoutImage < 0 || withImage < 0); ++i) {
        (ZRFeedListDemo::generatePost(i).imageUrl.isEmpty() ? withoutImage : withImage) = i;
    }
    ASSERT_GE(withoutImage, 0);
    ASSERT_GE(withImage, 0);

    ZRFeedListDemo demo;
    demo.resize(360, 600);
    // 500 posts fit in the first page, so each index found below 200 can be reached by scrolling
    // alone.
    demo.setPostCount(500);
    demo.show();
    ZRListView *view = demo.listView();

    // Collects only the labels shown in the row; a row can also hold hidden ones, which must not
    // be counted or measured.
    const auto rowLabels = [&](int position) {
        QList<QLabel *> out;
        if (ZRListViewHolder *holder = view->holderAt(position)) {
            for (QLabel *label : holder->itemView()->findChildren<QLabel *>())
                if (label->isVisibleTo(holder->itemView()))
                    out << label;
        }
        return out;
    };
    const auto labelStarting = [&](int position, const QString &prefix) -> QLabel * {
        for (QLabel *label : rowLabels(position))
            if (label->text().startsWith(prefix))
                return label;
        return nullptr;
    };

    int comments = 0;
    // A comment is recognised by the full-width colon that closes the author's span, the form
    // commentToRichText produces.
    for (QLabel *label : rowLabels(0))
        comments += label->text().contains(QStringLiteral("：</span>")) ? 1 : 0;
    EXPECT_EQ(comments, 4) << "post 0 shows four comments";

    // The gap between body and footer: 6 without a picture, 162 with one.
    for (const auto &[row, gap] : {std::pair{withoutImage, 6}, std::pair{withImage, 162}}) {
        const int position = row; // a plain variable: lambdas may not capture structured bindings (clang 14)
        view->verticalScrollBar()->setValue(0);
        // The row's offset depends on the heights above it, so the view is moved down 200 pixels
        // per poll until the row has a holder.
        ASSERT_TRUE(zrtest::waitFor([&] {
            if (view->holderAt(position))
                return true;
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 200);
            return false;
        }));
        // This label stands in the footer line, and its top marks the lower end of the gap.
        QLabel *like = labelStarting(position, QStringLiteral("👍"));
        ASSERT_TRUE(like);
        // The body is taken to be the topmost word-wrapped label above the footer.
        QLabel *body = nullptr;
        for (QLabel *label : rowLabels(position))
            if (label->wordWrap() && label->y() < like->y() && (!body || label->y() < body->y()))
                body = label;
        ASSERT_TRUE(body);
        // Adding 1 to bottom() gives the first pixel below the body. With a picture the gap is
        // 162: its height of 150 and 12 pixels of spacing.
        EXPECT_EQ(like->y() - (body->geometry().bottom() + 1), gap) << position;
    }
}

TEST_F(ListDemos, FeedRichTextEscapesAndHighlightsTags)
{
    // The cases cover a closed pair of dollar signs, a lone one that stays as text, markup
    // characters inside a tag, and a body without tags. The signs of a closed pair are not shown.
    struct Case
    {
        QString body;
        QString rich;
    } cases[] = {
        {QStringLiteral("$騰訊控股 (00700.HK)$ 上漲"),
         QStringLiteral("<span style=\"color:#ff6600; text-decoration:line-through;\">騰訊控股 (00700.HK)</span> 上漲")},
        {QStringLiteral("a<b> & $x"), QStringLiteral("a&lt;b&gt; &amp; $x")},
        {QStringLiteral("$<i>$"), QStringLiteral("<span style=\"color:#ff6600; text-decoration:line-through;\">&lt;i&gt;</span>")},
        {QStringLiteral("no tags"), QStringLiteral("no tags")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZRFeedListDemo::bodyToRichText(c.body), c.rich) << c.body.toStdString();
    // The colon is added inside the author's span, and author and text are each escaped.
    EXPECT_EQ(ZRFeedListDemo::commentToRichText({QStringLiteral("@a<b"), QStringLiteral("c&d 📈")}),
              QStringLiteral("<span style=\"color:#808080;\">@a&lt;b：</span>c&amp;d 📈"));

    // Shown literally: the label's plain text keeps the markup characters.
    QLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(ZRFeedListDemo::bodyToRichText(QStringLiteral("a<b>&c")));
    // QLabel::text() returns the markup as it was set, so a document has to parse it to tell what
    // a reader would see.
    QTextDocument doc;
    doc.setHtml(label.text());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a<b>&c"));
}

TEST_F(ListDemos, FeedWidthChangeMeasuresAgain)
{
    ZRFeedListDemo demo;
    demo.resize(360, 600);
    demo.setPostCount(100);
    demo.show();
    ZRListView *view = demo.listView();
    ZRListViewHolder *holder = view->holderAt(0);
    ASSERT_TRUE(holder);
    // Counts how often the row's holder is hidden, which is how a reset shows from outside.
    // Returning false lets the event reach the holder as usual.
    struct HideCounter : QObject
    {
        int hides = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            hides += event->type() == QEvent::Hide ? 1 : 0;
            return false;
        }
    } counter;
    holder->installEventFilter(&counter);

    // Only the height changes here, from 600 to 500, and text wraps the same at an equal width.
    demo.resize(360, 500);
    EXPECT_EQ(counter.hides, 0) << "same width: no new measuring";
    // Measured at width 360, before the narrower size makes the text wrap into more lines.
    const int tall = view->holderAt(0)->height();
    demo.resize(300, 500);
    EXPECT_GE(counter.hides, 1) << "rows were reset";
    // The holder is looked up again, because after a reset another one may serve row 0.
    ASSERT_TRUE(view->holderAt(0));
    EXPECT_EQ(view->holderAt(0)->itemView()->width(), view->viewport()->width());
    EXPECT_GE(view->holderAt(0)->height(), tall) << "narrower rows are no shorter";
}

// Rows are bound to slow pictures and then to fast ones while the slow requests still run, to show
// that a late answer does not reach a row that has moved on.
TEST_F(ListDemos, FeedPicturesFollowTheRowsPost)
{
    ZRTestHttpServer http;
    ASSERT_TRUE(http.listen());
    ZRTestImageServer images(http);
    images.addImage("slow.png", encoded(Qt::red, "PNG"), "image/png");
    images.setDelayMs("slow.png", 1500);
    QStringList slow;
    QStringList fast;
    for (int i = 0; i < 6; ++i) {
        // The query makes six different URLs of the same image, so all their requests are counted
        // under the one name.
        slow << QString::fromUtf8(images.url("slow.png")) + QStringLiteral("?%1").arg(i);
        // Odd numbers are JPEG and even ones PNG, as in fast0.png and fast1.jpg, so both formats
        // pass through the rows.
        const QByteArray name = "fast" + QByteArray::number(i) + (i % 2 ? ".jpg" : ".png");
        images.addImage(name, encoded(Qt::blue, i % 2 ? "JPG" : "PNG"), i % 2 ? "image/jpeg" : "image/png");
        fast << QString::fromUtf8(images.url(name));
    }

    ZRFeedListDemo demo;
    demo.resize(360, 900);
    ZRFeedListDemo::setImageUrls(slow);
    demo.setPostCount(50);
    demo.show();
    // At least one slow request must be under way, or there would be no late answer to test.
    ASSERT_TRUE(zrtest::waitFor([&] { return images.requestCount("slow.png") > 0; }));

    // Rebinding the rows to posts with other pictures before the slow answers come.
    ZRFeedListDemo::setImageUrls(fast);
    demo.setPostCount(50);
    ASSERT_FALSE(pictureViews(demo).isEmpty());
    ASSERT_TRUE(zrtest::waitFor([&] { return allPicturesAre(demo, Qt::blue); }));
    // Every slow request has ended (answered late or dropped): no late answer
    // may have changed a picture.
    ASSERT_TRUE(zrtest::waitFor(
        [&] { return images.finishedCount("slow.png") == images.requestCount("slow.png"); }, 30000));
    // The same check as before the wait, now that no slow answer is left that could still turn a
    // picture red.
    EXPECT_TRUE(allPicturesAre(demo, Qt::blue));
}

TEST_F(ListDemos, FeedPicturesComeFromTheCacheOnceLoaded)
{
    ZRTestHttpServer http;
    ASSERT_TRUE(http.listen());
    ZRTestImageServer images(http);
    QStringList blue;
    QStringList green;
    QByteArrayList blueNames;
    for (int i = 0; i < 6; ++i) {
        const QByteArray b = "blue" + QByteArray::number(i) + ".png";
        const QByteArray g = "green" + QByteArray::number(i) + ".png";
        images.addImage(b, encoded(Qt::blue, "PNG"), "image/png");
        images.addImage(g, encoded(Qt::green, "PNG"), "image/png");
        blue << QString::fromUtf8(images.url(b));
        green << QString::fromUtf8(images.url(g));
        blueNames << b;
    }
    // Sums the requests for all six blue pictures, so that a repeated download of any one of them
    // shows.
    const auto blueRequests = [&] {
        int n = 0;
        for (const QByteArray &name : std::as_const(blueNames))
            n += images.requestCount(name);
        return n;
    };

    ZRFeedListDemo demo;
    demo.resize(360, 900);
    ZRFeedListDemo::setImageUrls(blue);
    demo.setPostCount(50);
    demo.show();
    // Needed before the first colour check, which would pass at once without a picture on screen.
    ASSERT_FALSE(pictureViews(demo).isEmpty());
    ASSERT_TRUE(zrtest::waitFor([&] { return allPicturesAre(demo, Qt::blue); }));
    ZRFeedListDemo::setImageUrls(green);
    demo.setPostCount(50);
    ASSERT_TRUE(zrtest::waitFor([&] { return allPicturesAre(demo, Qt::green); }));

    // Back to the first pictures: every row shows its picture at once, and
    // nothing is downloaded again.
    const int requested = blueRequests();
    ZRFeedListDemo::setImageUrls(blue);
    demo.setPostCount(50);
    // Checked without waiting, right after the rows were bound: a picture that had to be fetched
    // again would not be there yet.
    EXPECT_TRUE(allPicturesAre(demo, Qt::blue));
    ASSERT_TRUE(zrtest::waitFor([&] { return allPicturesAre(demo, Qt::blue); }));
    EXPECT_EQ(blueRequests(), requested);
}

TEST_F(ListDemos, FeedPictureLargerThan8MiBIsNotShown)
{
    ZRTestHttpServer http;
    ASSERT_TRUE(http.listen());
    ZRTestImageServer images(http);
    // A valid picture the reader would show, padded past the limit.
    images.addImage("big.png", encoded(Qt::red, "PNG") + QByteArray(9 * 1024 * 1024, '\0'), "image/png");
    // All six entries are the same URL, so whichever picture a post uses, it is the oversized one.
    ZRFeedListDemo::setImageUrls(QStringList(6, QString::fromUtf8(images.url("big.png"))));

    ZRFeedListDemo demo;
    demo.resize(360, 900);
    demo.setPostCount(50);
    demo.show();
    const QList<QWidget *> views = pictureViews(demo);
    ASSERT_FALSE(views.isEmpty());
    QWidget *view = views.first();
    // The look while loading is kept as a reference; the first grab that differs from it marks the
    // end of the download.
    const QImage loading = zrtest::grab(*view);
    ASSERT_TRUE(zrtest::waitFor([&] { return zrtest::grab(*view) != loading; }, 30000)) << "the download ends";
    const QImage done = zrtest::grab(*view);
    // Every pixel is examined, not just the middle, since even a partly drawn picture would break
    // the limit.
    int red = 0;
    for (int y = 0; y < done.height(); ++y)
        for (int x = 0; x < done.width(); ++x)
            red += zrtest::near(done.pixel(x, y), QColor(Qt::red), 8) ? 1 : 0;
    EXPECT_EQ(red, 0);
    // Without a request the absence of red would prove nothing.
    EXPECT_GE(images.requestCount("big.png"), 1);
}

// Destroys one of two demos while both wait for a refresh, then checks that the answer for the
// other still arrives.
TEST_F(ListDemos, FeedClosedWithinTheDelayGetsNoDelivery)
{
    auto closed = std::make_unique<ZRFeedListDemo>();
    ZRFeedListDemo kept;
    for (ZRFeedListDemo *demo : {closed.get(), &kept}) {
        // Long enough for both refreshes to be pending when the first demo is destroyed.
        demo->setResponseDelayMs(300);
        demo->resize(360, 600);
        demo->setPostCount(50);
        demo->show();
        touchpadPull(demo->listView());
        ASSERT_TRUE(demo->listView()->isRefreshing());
    }
    closed.reset();
    // The count is static and covers both demos, so it reaches 0 only when the closed demo's
    // delivery is gone too.
    ASSERT_TRUE(zrtest::waitFor([] { return ZRFeedListDemo::pendingDeliveries() == 0; }));
    EXPECT_FALSE(kept.listView()->isRefreshing()) << "the demo still open got its answer";
}
