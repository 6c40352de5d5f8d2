/*
 * Shows a title above a stack of watch-list pages and acts as the single point of contact for
 * both. Settings go to the pages that exist and are also kept in m_settings, from which a page
 * made later is set up. Data calls name a feature and reach one page, and the recent page is
 * created the first time it is asked for. User requests travel the other way, from the pages'
 * signals straight to the signals of this widget. The main page must exist before anything is sent
 * to both, so the constructor makes it first.
 */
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
{
    // Made in the body because it needs m_stack, and before retranslate, which calls into this
    // page without a null check.
    m_watchList = makePage();
    // Registers the type by name so that queued connections can carry it as a signal argument.
    qRegisterMetaType<QList<int>>("QList<int>");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title->setLevel(ZRSectionTitle::Level::kH1);
    m_title->setDropdownEnabled(false);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_title, 0);
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_stack, 1);
    retranslate();

    // Both handlers are bound with this widget as owner and capture it, so the destructor has to
    // unbind them.
    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

ZRWatchListWidget::~ZRWatchListWidget()
{
    IZRMessageDispatch::unBind(this);
}

// Signals are connected to signals, so nothing is stored or altered on the way. A page signal that
// is not listed here does not leave the widget.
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
    if (feature == Feature::kWatchList)
        return m_watchList;
    // Making the page changes nothing a caller can observe but the child list.
    auto *self = const_cast<ZRWatchListWidget *>(this);
    // Created on first use, so even a load state or group list sent early has a page to receive
    // it.
    if (!self->m_recent)
        self->m_recent = self->makePage();
    return m_recent;
}

ZRWatchListPage *ZRWatchListWidget::makePage()
{
    auto *page = new ZRWatchListPage(m_stack);
    m_stack->addWidget(page);
    // Connected before the settings are applied, so a signal the page emits during setup is passed
    // on as well.
    connectPage(page);
    const Settings &s = m_settings;
    // A setting nobody has made is left out, and the page keeps its own default. The title offset
    // further down has no such unset state and is passed to each page.
    if (s.configKey)
        page->setConfigKey(*s.configKey);
    if (s.metrics)
        page->setMetrics(*s.metrics);
    if (s.columnLayout)
        page->setColumnLayout(*s.columnLayout);
    if (s.displayMode)
        page->setDisplayMode(*s.displayMode);
    if (s.changeStyle)
        page->setChangeStyle(*s.changeStyle);
    if (s.activation)
        page->setActivation(*s.activation);
    page->setTitleOffset(s.titleOffset);
    // Comes after the other settings, so the page ends its setup with nothing selected.
    if (s.selectionCleared)
        page->clearSelection();
    return page;
}

// The recent page only once it exists: a page made later takes m_settings.
template<typename Call>
void ZRWatchListWidget::forBoth(Call call)
{
    // Called without a check: the main page has to exist by now, while the recent one may not.
    call(m_watchList);
    if (m_recent)
        call(m_recent);
}

void ZRWatchListWidget::setDisplayMode(int mode)
{
    // Stored as well as applied, as in the setters below; otherwise a recent page made later would
    // miss it.
    m_settings.displayMode = mode;
    forBoth([mode](ZRWatchListPage *p) { p->setDisplayMode(mode); });
}

void ZRWatchListWidget::setColumnLayout(int layout)
{
    m_settings.columnLayout = layout;
    forBoth([layout](ZRWatchListPage *p) { p->setColumnLayout(layout); });
}

void ZRWatchListWidget::setChangeStyle(int style)
{
    m_settings.changeStyle = style;
    forBoth([style](ZRWatchListPage *p) { p->setChangeStyle(style); });
}

void ZRWatchListWidget::setActivation(int activation)
{
    m_settings.activation = activation;
    forBoth([activation](ZRWatchListPage *p) { p->setActivation(activation); });
}

void ZRWatchListWidget::setConfigKey(const QString &key)
{
    m_settings.configKey = key;
    forBoth([&key](ZRWatchListPage *p) { p->setConfigKey(key); });
}

void ZRWatchListWidget::setMetrics(const QStringList &keys)
{
    m_settings.metrics = keys;
    forBoth([&keys](ZRWatchListPage *p) { p->setMetrics(keys); });
}

void ZRWatchListWidget::clearSelection()
{
    // Nothing in these methods sets this back to false, so a recent page made at any later time
    // also starts without a selection.
    m_settings.selectionCleared = true;
    forBoth([](ZRWatchListPage *p) { p->clearSelection(); });
}

bool ZRWatchListWidget::showsSparklines() const
{
    // The main page can answer for both, since setColumnLayout gives them the same layout.
    return m_watchList->table()->showsSparklines();
}

void ZRWatchListWidget::followSymbol(const QString &symbol)
{
    // A page without rows follows a symbol by selecting nothing, as after clearSelection.
    m_settings.selectionCleared = true;
    forBoth([&symbol](ZRWatchListPage *p) { p->followSymbol(symbol); });
}

void ZRWatchListWidget::revertGroupToggle(const QString &symbol, int groupId, bool joined)
{
    // Sent to both because the caller does not say which page's menu it was. A table whose menu is
    // closed or belongs to another symbol ignores it.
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
    // For the recent feature this may be the call that creates the page, which then has its
    // settings before its first rows.
    page(feature)->setViewModel(model);
}

void ZRWatchListWidget::retranslate()
{
    // Only the title depends on the feature shown; the texts of both pages are renewed either way.
    m_title->setTitle(IZRLang::tr(m_feature == Feature::kRecent ? 30142 : 30141));
    forBoth([](ZRWatchListPage *p) { p->retranslate(); });
}

void ZRWatchListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Lays out the children now, so that the title height read next is the one after this resize
    // and not the one before.
    if (layout())
        layout()->activate();
    const int offset = m_title->height();
    // Kept for a recent page made between two resizes, which would otherwise have no current
    // offset until the next one.
    m_settings.titleOffset = offset;
    forBoth([offset](ZRWatchListPage *p) { p->setTitleOffset(offset); });
}
