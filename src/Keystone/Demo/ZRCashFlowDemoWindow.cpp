#include "Keystone/Demo/ZRCashFlowDemoWindow.h"

#include "Keystone/Demo/ZRDemoPanelTabs.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/CashFlow/ZRCashFlowFilterMenus.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/List/ZRTableTopBar.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The bar's triggers of the cash-flow tab and the filters they edit.
struct CashFlowDemoTrigger
{
    ZRTableTopBar::Control control;
    ZRCashFlowFilterKind kind;
};
constexpr CashFlowDemoTrigger kCashFlowDemoTriggers[] = {
    {ZRTableTopBar::CurrencyFilter, ZRCashFlowFilterKind::kCurrency},
    {ZRTableTopBar::DirectionFilter, ZRCashFlowFilterKind::kDirection},
    {ZRTableTopBar::StatusFilter, ZRCashFlowFilterKind::kFlowType},
};

void openCashFlowDemoMenu(ZRTableTopBar *bar, ZRTableTopBar::Control control, ZRCashFlowFilterKind kind)
{
    ZRCashFlowStore *store = ZRCashFlowStore::instance();
    zrShowCashFlowFilterMenu(bar->controlWidget(control), kind, store->filters(), store->flowTypes(),
                             store->currencies(), [](const ZRCashFlowFilters &filters) {
                                 ZRCashFlowStore::instance()->setFilters(filters);
                             });
}

} // namespace

ZRCashFlowDemoWindow::ZRCashFlowDemoWindow(QWidget *parent)
    : QWidget(parent)
    , m_bar(new ZRTableTopBar(this))
    , m_list(new ZRCashFlowListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_list, 1);

    ZRCashFlowStore *store = ZRCashFlowStore::instance();
    m_bar->setDefaultDateRange(zrCashFlowFirstDay(), QDate::currentDate());
    m_bar->setDateRange(store->filters().fromDate, store->filters().toDate);
    m_bar->setDatePopupPlacement(Qt::AlignRight, 4);
    m_bar->setSearchText(store->filters().keyword);
    retranslate();
    m_bar->setCurrentTabId(ZRTableTopBar::CashFlowTab);

    connect(m_bar, &ZRTableTopBar::currencyFilterClicked, this,
            [this] { openCashFlowDemoMenu(m_bar, ZRTableTopBar::CurrencyFilter, ZRCashFlowFilterKind::kCurrency); });
    connect(m_bar, &ZRTableTopBar::directionFilterClicked, this,
            [this] { openCashFlowDemoMenu(m_bar, ZRTableTopBar::DirectionFilter, ZRCashFlowFilterKind::kDirection); });
    // The status trigger of the cash-flow tab is its type filter.
    connect(m_bar, &ZRTableTopBar::statusFilterClicked, this,
            [this] { openCashFlowDemoMenu(m_bar, ZRTableTopBar::StatusFilter, ZRCashFlowFilterKind::kFlowType); });
    connect(m_bar, &ZRTableTopBar::searchTextChanged, this, [](const QString &text) {
        ZRCashFlowFilters filters = ZRCashFlowStore::instance()->filters();
        filters.keyword = text;
        ZRCashFlowStore::instance()->setFilters(filters);
    });
    connect(m_bar, &ZRTableTopBar::dateRangeChanged, this, [](const QDate &from, const QDate &to) {
        ZRCashFlowFilters filters = ZRCashFlowStore::instance()->filters();
        filters.fromDate = from.isValid() ? from : zrCashFlowFirstDay();
        filters.toDate = to.isValid() ? to : QDate::currentDate();
        ZRCashFlowStore::instance()->setFilters(filters);
    });
    connect(m_bar, &ZRTableTopBar::currentTabChanged, this, [](int id) {
        if (id == ZRTableTopBar::CashFlowTab)
            ZRCashFlowStore::instance()->fetchOptionLists();
    });
    connect(store, &ZRCashFlowStore::changed, this, &ZRCashFlowDemoWindow::relabelTriggers);
    connect(store, &ZRCashFlowStore::optionsChanged, this, &ZRCashFlowDemoWindow::relabelTriggers);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);

    store->fetchOptionLists();
    m_list->start();
}

ZRCashFlowDemoWindow::~ZRCashFlowDemoWindow()
{
    IZRMessageDispatch::unBind(this);
    m_list->stop();
}

void ZRCashFlowDemoWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-card")));
}

void ZRCashFlowDemoWindow::retranslate()
{
    zrDemoApplyPanelTabs(m_bar);
    m_bar->setSearchPlaceholder(IZRLang::tr(60196));
    relabelTriggers();
}

void ZRCashFlowDemoWindow::relabelTriggers()
{
    const ZRCashFlowStore *store = ZRCashFlowStore::instance();
    for (const CashFlowDemoTrigger &trigger : kCashFlowDemoTriggers)
        m_bar->setControlText(trigger.control,
                              zrCashFlowFilterButtonText(trigger.kind, store->filters(), store->flowTypes()));
}
