/*
 * Builds the quote brief view, decides whether it opens expanded and routes its help clicks to
 * articles. m_expandedByUser picks who decides: while it is false, applyExpandRule derives the
 * state from the code's prefix whenever a code is followed; once a toggle or a restored state sets
 * it, m_expanded rules instead. The toggle handler connected in makeView is the path back from the
 * view to the module, and saveState and restoreState carry the user's choice across sessions.
 */
#include "ZRQuote/Components/ZRBriefModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRQuote/Components/TplZRCodeFollowModuleImpl.h"
#include "ZRQuote/WatchList/Presenter/ZRQuoteBriefWatchListAdapter.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRWebView/IZRWebViewModule.h"

namespace {

constexpr int kZRHelpPageWidth = 390;
constexpr int kZRHelpPageHeight = 900;
constexpr unsigned kZRPriceToBookHelpTitle = 31022;

QLatin1String zrBriefAboutPath(EnZRBriefAboutTarget target)
{
    switch (target) {
    case kZRBriefAboutDualCounter:
        return QLatin1String("/faq/#/article/598328933924916224");
    case kZRBriefAboutAdr:
        return QLatin1String("/faq/#/article/470418974669863936");
    case kZRBriefAboutAfterHours:
        return QLatin1String("/faq/#/article/470416234257355776");
    case kZRBriefAboutNight:
        return QLatin1String("/faq/#/article/891235199123944448");
    }
    // A target without an article gives an empty path, and the click handler then opens nothing.
    return {};
}

bool zrBriefOpensExpanded(const QString &code)
{
    // The prefix counts in either case: "usABC" and "USABC" open expanded, "hk00700" collapsed.
    return code.startsWith(QLatin1String("us"), Qt::CaseInsensitive);
}

} // namespace

template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRQuoteBriefWidget>;

ZRBriefModule::ZRBriefModule(const QString &code)
    : TplZRCodeFollowModule(code)
{
}

ZRBriefModule::~ZRBriefModule()
{
    // The view outlives the module inside its card: a late toggle must not reach it.
    if (m_view)
        QObject::disconnect(m_view, &ZRQuoteBriefWidget::expandToggledByUser, nullptr, nullptr);
}

ZRQuoteBriefWidget *ZRBriefModule::makeView(QWidget *parent)
{
    auto *adapter = new ZRQuoteBriefWatchListAdapter;
    auto *brief = new ZRQuoteBriefWidget(adapter, parent);
    // The widget's constructor needs the adapter, so the adapter is made first and only then given
    // to the widget as its child, to be deleted with it.
    adapter->setParent(brief);
    brief->setExpanded(m_expandedByUser ? m_expanded : zrBriefOpensExpanded(m_code));
    // The context object is the view, so this connection ends with the view and not with the
    // module whose pointer it captures; hence the disconnect in the destructor.
    QObject::connect(brief, &ZRQuoteBriefWidget::expandToggledByUser, brief, [this](bool expanded) {
        m_expanded = expanded;
        m_expandedByUser = true;
    });
    QObject::connect(brief, &ZRQuoteBriefWidget::metricHintClicked, brief, [brief](EnZRBriefHint hint) {
        if (hint == kZRBriefHintPriceToBook)
            openHelpArticle(brief, QLatin1String("/faq/#/article/470417868166331392"),
                            IZRLang::tr(kZRPriceToBookHelpTitle));
    });
    QObject::connect(brief, &ZRQuoteBriefWidget::aboutClicked, brief,
                     [brief](EnZRBriefAboutTarget target, const QString &title) {
                         const QLatin1String path = zrBriefAboutPath(target);
                         if (!path.isEmpty())
                             openHelpArticle(brief, path, title);
                     });
    return brief;
}

void ZRBriefModule::followCode(const QString &code)
{
    if (code.isEmpty())
        return;
    // Set before applyExpandRule, which reads it.
    m_code = code;
    applyExpandRule();
    if (m_view)
        m_view->subscribe(m_code);
}

void ZRBriefModule::applyExpandRule()
{
    if (m_view && !m_expandedByUser)
        m_view->setExpanded(zrBriefOpensExpanded(m_code));
}

QJsonObject ZRBriefModule::saveState()
{
    QJsonObject state{{QStringLiteral("code"), m_code}};
    if (m_expandedByUser) {
        // A live view is asked for its state; m_expanded stands in when the view is gone.
        state.insert(QStringLiteral("expanded"), m_view ? m_view->expanded() : m_expanded);
        state.insert(QStringLiteral("expandedByUser"), true);
    }
    return state;
}

void ZRBriefModule::restoreState(const QJsonObject &state)
{
    // Both flags are restored before followCode, whose applyExpandRule would otherwise put the
    // default for the code in place of the saved choice.
    m_expandedByUser = state.value(QStringLiteral("expandedByUser")).toBool(false);
    m_expanded = m_expandedByUser && state.value(QStringLiteral("expanded")).toBool(false);
    // Unlike the base version, this subscribes at once when a view exists. A missing "code" falls
    // back to the current one.
    followCode(state.value(QStringLiteral("code")).toString(m_code));
    if (m_expandedByUser && m_view)
        m_view->setExpanded(m_expanded);
}

void ZRBriefModule::openHelpArticle(QWidget *host, QLatin1String path, const QString &title)
{
    const auto web = CZRPluginCenter::createInterface<IZRWebViewModule>();
    if (!web) {
        ZRLOG_WARN(Quote, "[brief] help article unavailable: IZRWebViewModule not found, path={}",
                   std::string(path.data(), size_t(path.size())));
        return;
    }
    if (!host) {
        ZRLOG_WARN(Quote, "[brief] help article skipped: null host, path={}",
                   std::string(path.data(), size_t(path.size())));
        return;
    }
    web->openPhonePage(host->window(), QString(path), title, kZRHelpPageWidth, kZRHelpPageHeight);
}
