// The order preview demo: in every state the side card beside the view
// prices the same order with the same fees, as a trader reads them.
#include "ZRUIKit/Order/ZROrderPreviewCard.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include "ZRDemoTestFigures.h"
#include "ZRDemoTestPack.h"
#include "ZRDemoTestWalk.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class OrderPreviewDemo : public zrtest::DemoPackTest
{
protected:
    void SetUp() override { useBuildPack(kZRLangZhCn); }
};

// What a view shows of its order, row by row.
QStringList previewTexts(const ZROrderPreviewView &view)
{
    QStringList texts{view.typeValue(),     view.sessionValue(), view.priceValue(), view.quantityValue(),
                      view.periodValue(),   view.totalValue(),   view.estimatedValue(),
                      QString::number(int(view.requestState()))};
    for (const ZROrderPreviewView::FeeRow &row : view.feeRows())
        texts << row.label + u'=' + row.value + (row.strikeOut ? QStringLiteral(" struck ") + row.tag : QString());
    return texts;
}

} // namespace

TEST_F(OrderPreviewDemo, TheCardPricesTheOrderOfTheViewBesideIt)
{
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("order-preview"));
    ASSERT_TRUE(opened);
    const auto *card = opened.window->findChild<ZROrderPreviewCard *>();
    ASSERT_TRUE(card);
    const ZROrderPreviewView *view = nullptr;
    for (const ZROrderPreviewView *candidate : opened.window->findChildren<ZROrderPreviewView *>())
        if (candidate != card->view())
            view = candidate;
    ASSERT_TRUE(view);
    for (const ZRDemo::State &state : opened.demo->states()) {
        SCOPED_TRACE(state.name.toStdString());
        state.enter();
        ASSERT_TRUE(state.reached());
        EXPECT_EQ(previewTexts(*card->view()), previewTexts(*view));
        if (view->requestState() != ZROrderPreviewView::Content)
            continue;
        // Every fee row beside the definite total has its amount, and the
        // rows not struck make the total.
        ASSERT_GT(card->view()->feeRowCount(), 0);
        const std::optional<qint64> total = zrtest::demoCents(card->view()->estimatedValue().section(u' ', 0, 0));
        ASSERT_TRUE(total) << card->view()->estimatedValue().toStdString();
        qint64 charged = 0;
        for (const ZROrderPreviewView::FeeRow &row : card->view()->feeRows()) {
            const std::optional<qint64> amount = zrtest::demoCents(row.value.section(u' ', 0, 0));
            ASSERT_TRUE(amount) << row.label.toStdString() << " " << row.value.toStdString();
            if (!row.strikeOut)
                charged += *amount;
        }
        EXPECT_EQ(charged, *total);
    }
}
