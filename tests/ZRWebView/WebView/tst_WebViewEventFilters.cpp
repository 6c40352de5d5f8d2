// The client's application-wide event filters with the engine running: they
// see the engine's own objects, which carry no type information, and must
// leave them alone (the sanitizer build reports any call on them).
#include "ZRWebViewTestPlatform.h"

#include "ZRStdUI/StdUI/ZRCursorSync.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "common/ZRTestWait.h"

#include <QSignalSpy>
#include <QTest>

TEST_F(ZRWebViewEngineTest, ApplicationWideFiltersPassOverTheEnginesObjects)
{
    zrcursor::install();
    ZRWebViewWidget view;
    QSignalSpy loading(&view, &ZRWebViewWidget::loadingStateChanged);
    view.loadUrl(h5Url("/t/plain").toString());
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return !loading.isEmpty() && !loading.last().constFirst().toBool(); }))
        << log().dump();

    // The pointer crosses the page: the engine's items get the moves.
    for (const QPoint &at : {QPoint(10, 10), QPoint(200, 150), QPoint(390, 290)}) {
        QTest::mouseMove(&view, at);
        quietFor(50);
    }
    view.hide();
    quietFor(50);
    EXPECT_FALSE(view.isVisible());
}
