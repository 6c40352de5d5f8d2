#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

#include <memory>

class ZRAccountDemoTradeService;
class ZRAccountDemoUserService;
class ZRAccountDemoWindow;

// --demo=account: the asset overview over the logged-in account (loading,
// data, expanded, masked, the retry view), then the opening guide's notice
// and the download QR popup over the window.
class ZRAccountDemo : public ZRDemo
{
public:
    ZRAccountDemo();
    ~ZRAccountDemo() override;

    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRAccountDemoWindow> m_window;
    std::unique_ptr<ZRAccountDemoTradeService> m_trade;
    std::unique_ptr<ZRAccountDemoUserService> m_user;
};
