#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>
#include <QSize>

class ZRMainWindow;

// The client's own screenshot walk ("--screenshots=DIR" without "--demo="):
// the main window itself, on its quote page once the watch list, the chart
// and the detail show quotes. The window stays the host's.
class KEYSTONE_EXPORT ZRMainWindowDemo : public ZRDemo
{
public:
    static constexpr QSize kShotSize{1600, 900};

    explicit ZRMainWindowDemo(ZRMainWindow *window);

    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;
    bool ownsWindow() const override { return false; }

    // The quote page shows a watch list with rows, a chart with bars and,
    // where there is a brief card, its price.
    static bool quotePageShowsQuotes(const QWidget *page);

private:
    QPointer<ZRMainWindow> m_window;
};
