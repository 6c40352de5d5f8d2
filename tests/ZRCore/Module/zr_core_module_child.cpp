// Helper of the core-module tests: starts the crash reporter on the folder
// given first, loads the core module from the library given second through
// the plug-in center, posts the messages named by the further arguments
// ("login", "login-without-id", "logout"), and dies of SIGSEGV once the
// module has handled them.
#include "CrashReport/ZRCrashReport.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 64;
    ZRCrashReportOptions options;
    options.databasePath = argv[1];
    if (ZRCrashReport::init(options) != ZRCrashReport::kInitOk)
        return 65;
    QCoreApplication app(argc, argv);
    if (!CZRPluginCenter::init() || !CZRPluginCenter::loadPlugin(argv[2]))
        return 66;

    // Bound after the module: handlers run in binding order, so each message
    // reaches this receiver once the module has handled it.
    QObject receiver;
    int expected = argc - 3;
    int handled = 0;
    const auto crashWhenDone = [&](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        if (++handled < expected)
            return;
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    };
    IZRMessageDispatch::bind(kZRMsg_LoginSuccess, crashWhenDone, &receiver);
    IZRMessageDispatch::bind(kZRMsg_Logout, crashWhenDone, &receiver);

    for (int i = 3; i < argc; ++i) {
        auto body = std::make_shared<ZRMessageBody>();
        if (std::strcmp(argv[i], "login") == 0) {
            body->set_p1(123456);
            IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, body);
        } else if (std::strcmp(argv[i], "login-without-id") == 0) {
            IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, body);
        } else if (std::strcmp(argv[i], "logout") == 0) {
            IZRMessageDispatch::postAsync(kZRMsg_Logout, body);
        } else {
            return 67;
        }
    }
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(68); }); // safety net only
    return QCoreApplication::exec();
}
