/*
 * Shows one fixed address for as long as a session lasts. A login message loads it once the auth
 * cookie step calls back, and a logout puts an empty page in its place. Since that callback may
 * come late, m_generation ties it to the load that asked for it, while m_addressRequested tells
 * the address's progress from the blank page's.
 */
#include "ZRWebView/WebView/ZRWebSessionPageView.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"

#include <QPointer>
#include <QVBoxLayout>

ZRWebSessionPageView::ZRWebSessionPageView(const QString &address, QWidget *parent)
    : QWidget(parent)
    , m_address(address)
    , m_view(new ZRWebViewWidget(this))
{
    setObjectName(QStringLiteral("zrWebSessionPageView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &ZRWebViewWidget::urlSchemeRequested, this, [](const QString &url) {
        ZRLOG_INFO(Web, "[webview] page view: link scheme navigation not handled here: {}", url);
    });
    connect(m_view, &ZRWebViewWidget::loadingStateChanged, this, [this](bool loading, int progress) {
        // Only the address's load counts, not the empty page of a logout.
        setLoaded(!loading && progress == 100 && m_addressRequested);
    });
    IZRMessageDispatch::bind(kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { load(); }, this);
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clear(); }, this);
    // Loads at once as well, so a view created after the login message does not wait for another.
    load();
}

ZRWebSessionPageView::~ZRWebSessionPageView()
{
    // The handlers capture this, so they must be unbound before the object goes.
    IZRMessageDispatch::unBind(this);
}

void ZRWebSessionPageView::load()
{
    // If this load takes number 1 and a logout raises it to 2, the callback holding 1 returns, and
    // the address is not loaded after the logout.
    const uint64_t generation = ++m_generation;
    setLoaded(false);
    const QPointer<ZRWebSessionPageView> guard(this);
    ZRWebViewManager::instance().injectAuthCookie([guard, generation] {
        // The widget may be deleted while the cookie step runs, so the guard is tested before the
        // member is read.
        if (!guard || guard->m_generation != generation)
            return;
        ZRLOG_INFO(Web, "[webview] page view loads {}", guard->m_address);
        guard->m_addressRequested = true;
        // Needed again: on a repeated load the earlier page may have finished during the wait and
        // set the state to loaded.
        guard->setLoaded(false);
        guard->m_view->loadUrl(guard->m_address);
    });
}

void ZRWebSessionPageView::clear()
{
    // Raised before the blank page loads, which drops any load still waiting for its cookie.
    ++m_generation;
    m_addressRequested = false;
    setLoaded(false);
    m_view->loadUrl(QStringLiteral("about:blank"));
}

void ZRWebSessionPageView::setLoaded(bool loaded)
{
    // Repeated values end here, so loadedChanged marks real changes only.
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged(loaded);
}
