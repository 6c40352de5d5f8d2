// A message push whose card the user clicks opens a page dialog only for a
// page of the platform: the host's notifications, the web-view module's
// page dialogs and the running engine, driven by real mouse clicks.
#include "ZRWebPagesTest.h"

#include "Keystone/ZRKeystoneNotifications.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"
#include "ZRWebView/Module/CZRWebPageDialogsImpl.h"
#include "ZRWebView/WebView/ZRWebViewDialog.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

std::shared_ptr<ZRMessageBody> zrPagePush(qint64 id, const QString &target)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(id));
    body->set_p2(4);
    const QJsonObject push{{"pushType", 4}, {"id", QString::number(id)}, {"timestamp", QStringLiteral("1700000000000")},
                           {"pushTitle", QStringLiteral("公告 %1").arg(id)}, {"pushSummary", QStringLiteral("摘要")},
                           {"openMethod", 1}, {"openTarget", target}};
    body->set_exdata(QJsonDocument(push).toJson(QJsonDocument::Compact).toStdString());
    return body;
}

int zrShownDialogs()
{
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        shown += qobject_cast<ZRWebViewDialog *>(widget) && widget->isVisible() ? 1 : 0;
    return shown;
}

} // namespace

TEST_F(ZRWebPagesTest, APushOpensAPageDialogOnlyForAPageOfThePlatform)
{
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<CZRWebPageDialogsImpl, IZRWebPageDialogs>>(), true);
    QWidget window;
    window.resize(1200, 800);
    auto *content = new QWidget(&window);
    content->setGeometry(0, 0, 1200, 800);
    window.show();
    ZRKeystoneNotifications notifications(&window, content);
    const auto clickNewest = [&notifications] {
        const QList<CZRNotificationCard *> cards = notifications.area()->findChildren<CZRNotificationCard *>();
        if (cards.isEmpty())
            return false;
        CZRNotificationCard *card = cards.constLast();
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        return true;
    };

    // Addresses of other sites, or of the platform's server under another name, open nothing.
    const QString otherName = h5Url("/h5/account/").replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    qint64 id = 0;
    for (const QString &target : {QStringLiteral("https://example.com/notice"), otherName,
                                  QStringLiteral("javascript:alert(1)")}) {
        SCOPED_TRACE(target.toStdString());
        IZRMessageDispatch::sendSync(kZRMsg_McPush, zrPagePush(++id, target));
        ASSERT_TRUE(clickNewest());
        quietFor(300);
        EXPECT_EQ(zrShownDialogs(), 0);
        // Its card stays (nothing to open); closed to make room.
        Q_EMIT notifications.area()->findChildren<CZRNotificationCard *>().constLast()->dismissed();
    }
    EXPECT_TRUE(log().contains("[host] push page address refused (not a page of the platform): https://example.com"));

    // A page of the platform as configured opens, logged in.
    IZRMessageDispatch::sendSync(kZRMsg_McPush, zrPagePush(++id, h5Url("/h5/account/")));
    ASSERT_TRUE(clickNewest());
    ASSERT_TRUE(waitUntil([] { return zrShownDialogs() == 1; }));
    ZRWebViewDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<ZRWebViewDialog *>(widget); found && found->isVisible())
            dialog = found;
    ASSERT_TRUE(waitForLoaded(dialog->webWidget()));
    EXPECT_TRUE(waitForScript(dialog->webWidget(), QStringLiteral("document.getElementById('state').textContent === '已登录'")));
    dialog->close();
    ASSERT_TRUE(waitUntil([] { return zrShownDialogs() == 0; }));

    // Checked again at the click: a platform that moved meanwhile opens nothing.
    IZRMessageDispatch::sendSync(kZRMsg_McPush, zrPagePush(++id, h5Url("/h5/account/")));
    const std::string base = ZRServerConfig::instance().h5BaseUrl();
    ZRServerConfig::instance().setH5BaseUrlOverride("http://127.0.0.1:9");
    ASSERT_TRUE(clickNewest());
    quietFor(300);
    ZRServerConfig::instance().setH5BaseUrlOverride(base);
    EXPECT_EQ(zrShownDialogs(), 0);
}
