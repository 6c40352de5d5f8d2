/*
 * Puts an order form into a shown host window before each test and finds its parts by object name,
 * giving null where no part matches. The form is built after the base SetUp, whose colours,
 * language and messages it works with, and is destroyed before the base TearDown ends them.
 */
#pragma once

// A shown order form on its host, with the parts the tests reach by name.

#include "ZROrderTestSupport.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"

#include <QTest>
#include <QVBoxLayout>

namespace zrtest {

class OrderViewFixture : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZROrderPanelView(host.get());
        layout->addWidget(view);
        host->show();
        // Positions and focus are dependable only once the window is on screen, so a failure here
        // ends the set-up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        drainPosted();
    }

    void TearDown() override
    {
        // The host owns the form, so this deletes both; view must not be used afterwards.
        host.reset();
        OrderFixture::TearDown();
    }

    ZRLineEdit *edit(const char *name) const { return view->findChild<ZRLineEdit *>(QLatin1String(name)); }
    ZRLineEdit *priceEdit() const { return edit("zrOrderPanelPriceEdit"); }
    ZRLineEdit *quantityEdit() const { return edit("zrOrderPanelQuantityEdit"); }
    ZRLineEdit *codeEdit() const { return edit("zrOrderPanelCodeEdit"); }
    // The box is the edit's direct parent, so an extra wrapper around the edit would change what
    // this returns.
    QWidget *quantityBox() const { return quantityEdit()->parentWidget(); }
    ZRTooltipBubble *hint(const char *name) const { return view->findChild<ZRTooltipBubble *>(QLatin1String(name)); }
    QWidget *part(const char *name) const { return view->findChild<QWidget *>(QLatin1String(name)); }
    // mapTo needs w to be a descendant of the form.
    QPoint inView(const QWidget *w) const { return w->mapTo(view, QPoint(0, 0)); }

    std::unique_ptr<QWidget> host;
    ZROrderPanelView *view = nullptr;
};

} // namespace zrtest
