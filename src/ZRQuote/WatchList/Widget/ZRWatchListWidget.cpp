#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRStdUI/StdUI/ZRSectionTitle.h"

#include <QMetaType>
#include <QStackedWidget>
#include <QVBoxLayout>

ZRWatchListWidget::ZRWatchListWidget(QWidget *parent)
    : QWidget(parent)
    , m_title(new ZRSectionTitle(this))
    , m_stack(new QStackedWidget(this))
    , m_watchList(new ZRWatchListPage(m_stack))
    , m_recent(new ZRWatchListPage(m_stack))
{
    qRegisterMetaType<QList<int>>("QList<int>");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title->setLevel(ZRSectionTitle::Level::kH1);
    m_title->setDropdownEnabled(false);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_title, 0);
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack->addWidget(m_watchList);
    m_stack->addWidget(m_recent);
    layout->addWidget(m_stack, 1);
    connectPage(m_watchList);
    connectPage(m_recent);
    retranslate();

    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

ZRWatchListWidget::~ZRWatchListWidget()
{
    IZRMessageDispatch::unBind(this);
}

void ZRWatchListWidget::connectPage(ZRWatchListPage *page)
{
    connect(page, &ZRWatchListPage::groupSelected, this, &ZRWatchListWidget::groupSelected);
    connect(page, &ZRWatchListPage::symbolSelected, this, &ZRWatchListWidget::symbolSelected);
    connect(page, &ZRWatchListPage::symbolActivated, this, &ZRWatchListWidget::symbolActivated);
    connect(page, &ZRWatchListPage::removeRequested, this, &ZRWatchListWidget::removeRequested);
    connect(page, &ZRWatchListPage::groupToggledRequested, this, &ZRWatchListWidget::groupToggledRequested);
    connect(page, &ZRWatchListPage::pinRequested, this, &ZRWatchListWidget::pinRequested);
    connect(page, &ZRWatchListPage::unpinRequested, this, &ZRWatchListWidget::unpinRequested);
    connect(page, &ZRWatchListPage::tradeRequested, this, &ZRWatchListWidget::tradeRequested);
    connect(page, &ZRWatchListPage::orderRequested, this, &ZRWatchListWidget::orderRequested);
    connect(page, &ZRWatchListPage::sortRequested, this, &ZRWatchListWidget::sortRequested);
    connect(page, &ZRWatchListPage::createGroupRequested, this, &ZRWatchListWidget::createGroupRequested);
    connect(page, &ZRWatchListPage::renameGroupRequested, this, &ZRWatchListWidget::renameGroupRequested);
    connect(page, &ZRWatchListPage::deleteGroupRequested, this, &ZRWatchListWidget::deleteGroupRequested);
    connect(page, &ZRWatchListPage::toggleGroupHiddenRequested, this,
            &ZRWatchListWidget::toggleGroupHiddenRequested);
    connect(page, &ZRWatchListPage::groupsReordered, this, &ZRWatchListWidget::groupsReordered);
    connect(page, &ZRWatchListPage::retryRequested, this, &ZRWatchListWidget::retryRequested);
}

ZRWatchListPage *ZRWatchListWidget::page(Feature feature) const
{
    return feature == Feature::kWatchList ? m_watchList : m_recent;
}

template<typename Call>
void ZRWatchListWidget::forBoth(Call call)
{
    call(m_watchList);
    call(m_recent);
}

void ZRWatchListWidget::setDisplayMode(int mode)
{
    forBoth([mode](ZRWatchListPage *p) { p->setDisplayMode(mode); });
}

void ZRWatchListWidget::setColumnLayout(int layout)
{
    forBoth([layout](ZRWatchListPage *p) { p->setColumnLayout(layout); });
}

void ZRWatchListWidget::setChangeStyle(int style)
{
    forBoth([style](ZRWatchListPage *p) { p->setChangeStyle(style); });
}

void ZRWatchListWidget::setActivation(int activation)
{
    forBoth([activation](ZRWatchListPage *p) { p->setActivation(activation); });
}

void ZRWatchListWidget::setConfigKey(const QString &key)
{
    forBoth([&key](ZRWatchListPage *p) { p->setConfigKey(key); });
}

void ZRWatchListWidget::setMetrics(const QStringList &keys)
{
    forBoth([&keys](ZRWatchListPage *p) { p->setMetrics(keys); });
}

void ZRWatchListWidget::clearSelection()
{
    forBoth([](ZRWatchListPage *p) { p->clearSelection(); });
}

bool ZRWatchListWidget::showsSparklines() const
{
    return m_watchList->table()->showsSparklines();
}

void ZRWatchListWidget::followSymbol(const QString &symbol)
{
    forBoth([&symbol](ZRWatchListPage *p) { p->followSymbol(symbol); });
}

void ZRWatchListWidget::revertGroupToggle(const QString &symbol, int groupId, bool joined)
{
    forBoth([&](ZRWatchListPage *p) { p->revertGroupToggle(symbol, groupId, joined); });
}

void ZRWatchListWidget::setLoadState(Feature feature, bool loading, bool failed)
{
    page(feature)->setLoadState(loading, failed);
}

void ZRWatchListWidget::setGroupList(Feature feature, const QList<ZRWatchListGroupTab> &groups,
                                     const QList<bool> &hidden)
{
    page(feature)->setGroupList(groups, hidden);
}

void ZRWatchListWidget::setViewModel(Feature feature, const ZRWatchListViewModel &model)
{
    page(feature)->setViewModel(model);
}

void ZRWatchListWidget::retranslate()
{
    m_title->setTitle(IZRLang::tr(m_feature == Feature::kRecent ? 30142 : 30141));
    forBoth([](ZRWatchListPage *p) { p->retranslate(); });
}

void ZRWatchListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (layout())
        layout()->activate();
    const int offset = m_title->height();
    forBoth([offset](ZRWatchListPage *p) { p->setTitleOffset(offset); });
}
