#include "Keystone/ZRKeystoneOpenPage.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/IZRWebPageDialogs.h"

#include <cstdio>

namespace {

constexpr char kZROpenPageOption[] = "--open-page=";

} // namespace

QString ZRKeystoneOpenPage::pathFrom(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        if (argument.startsWith(QLatin1String(kZROpenPageOption)))
            return argument.mid(int(sizeof(kZROpenPageOption)) - 1);
    return {};
}

ZRKeystoneOpenPage::ZRKeystoneOpenPage(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

void ZRKeystoneOpenPage::openAtLoginReady()
{
    for (ZRMsgId id : {kZRMsg_LoginReady, kZRMsg_LoginFailed})
        IZRMessageDispatch::bind(id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { open(); }, this);
}

bool ZRKeystoneOpenPage::open()
{
    if (m_opened)
        return true;
    m_opened = true;
    const std::shared_ptr<IZRWebPageDialogs> dialogs = CZRPluginCenter::createInterface<IZRWebPageDialogs>();
    if (!dialogs || !dialogs->openPageDialog(m_path, m_path)) {
        std::fprintf(stderr, "[Keystone] --open-page: no web view to open %s\n", m_path.toUtf8().constData());
        return false;
    }
    return true;
}
