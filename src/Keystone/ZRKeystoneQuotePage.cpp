#include "Keystone/ZRKeystoneQuotePage.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/IZRWatchListModule.h"

#include <QStackedWidget>

ZRKeystoneQuotePage::ZRKeystoneQuotePage(QStackedWidget *pages, int index)
    : QObject(pages)
    , m_pages(pages)
    , m_index(index)
{
    place();
    // The plug-in forgets its page at logout: the next call builds a new one.
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { place(); }, this);
}

ZRKeystoneQuotePage::~ZRKeystoneQuotePage()
{
    IZRMessageDispatch::unBind(this);
}

void ZRKeystoneQuotePage::place()
{
    const std::shared_ptr<IZRWatchListModule> module = CZRPluginCenter::createInterface<IZRWatchListModule>();
    if (!module)
        return;
    QWidget *page = module->mainWidget(m_pages);
    if (!page || page == m_page)
        return;
    QWidget *old = m_pages->widget(m_index);
    const bool current = m_pages->currentIndex() == m_index;
    m_pages->insertWidget(m_index, page);
    if (old) {
        m_pages->removeWidget(old);
        old->deleteLater();
    }
    if (current)
        m_pages->setCurrentIndex(m_index);
    m_page = page;
}
