/*
 * Shows a filter bar over the history order list, with a status line beneath. The filter menus and
 * the search field hand a changed set of filters to setFilters, the one place that stores them,
 * passes them to the list and renews the bar's button texts. A new date range goes from the bar
 * straight to the list and is not kept here. A language change runs retranslate, which the
 * constructor also uses for the first texts.
 */
#include "Keystone/Demo/ZRHistoryDemoWindow.h"

#include "Keystone/Demo/ZRDemoPanelTabs.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/List/ZRListFilterMenus.h"
#include "ZRUIKit/List/ZRTableTopBar.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The bar's list-filter triggers and the filters they edit.
struct HistoryDemoTrigger
{
    ZRTableTopBar::Control control;
    ZRListFilterKind kind;
};
// The status filter is left out because its menu and its text depend on whether the filters are
// wealth-only; openMenu and relabelTriggers handle it apart.
constexpr HistoryDemoTrigger kHistoryDemoTriggers[] = {
    {ZRTableTopBar::TypeFilter, kZRListFilterProductType},
    {ZRTableTopBar::MarketFilter, kZRListFilterMarket},
    {ZRTableTopBar::DirectionFilter, kZRListFilterDirection},
};

// Ten years back, as far as the list fetches.
QDate historyDemoFirstDay()
{
    // addYears falls back to a valid day: 29 February 2028 gives 28 February 2018.
    return QDate::currentDate().addYears(-10);
}

} // namespace

ZRHistoryDemoWindow::ZRHistoryDemoWindow(QWidget *parent)
    : QWidget(parent)
    , m_bar(new ZRTableTopBar(this))
    , m_list(new ZRHistoryOrderWidget(this))
    , m_status(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    m_status->setObjectName(QStringLiteral("zrHistoryDemoStatus"));
    m_status->setContentsMargins(16, 4, 16, 4);

    m_bar->setDefaultDateRange(historyDemoFirstDay(), QDate::currentDate());
    m_bar->setDatePopupPlacement(Qt::AlignRight, 4);
    // Puts the tabs on the bar, so it has to come before one of them is made current.
    retranslate();
    m_bar->setCurrentTabId(ZRTableTopBar::HistoryOrdersTab);

    connect(m_bar, &ZRTableTopBar::typeFilterClicked, this, [this] { openMenu(ZRTableTopBar::TypeFilter); });
    connect(m_bar, &ZRTableTopBar::marketFilterClicked, this, [this] { openMenu(ZRTableTopBar::MarketFilter); });
    connect(m_bar, &ZRTableTopBar::directionFilterClicked, this,
            [this] { openMenu(ZRTableTopBar::DirectionFilter); });
    connect(m_bar, &ZRTableTopBar::statusFilterClicked, this, [this] { openMenu(ZRTableTopBar::StatusFilter); });
    connect(m_bar, &ZRTableTopBar::searchTextChanged, this, [this](const QString &text) {
        ZRListFilters filters = m_filters;
        filters.keyword = text;
        setFilters(filters);
    });
    connect(m_bar, &ZRTableTopBar::dateRangeChanged, m_list, &ZRHistoryOrderWidget::setDateRange);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    // The host opens the security's quote page; the demo shows which.
    IZRMessageDispatch::bind(
        kZRMsg_OpenStockDetail,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body)
                m_status->setText(QString::fromStdString(body->exdata()));
        },
        this);

    // Comes last, once the bar's signals and the message handlers are connected.
    m_list->start();
}

ZRHistoryDemoWindow::~ZRHistoryDemoWindow()
{
    // The handlers hold `this`, so they are unbound before the window goes. The list is a child
    // widget and still alive in this body, so it can be stopped here.
    IZRMessageDispatch::unBind(this);
    m_list->stop();
}

void ZRHistoryDemoWindow::setFilters(const ZRListFilters &filters)
{
    // Read before m_filters is replaced, or the change of mode could not be seen.
    const bool wealthBefore = zrListFiltersWealthOnly(m_filters);
    m_filters = filters;
    // The other mode's status choices mean nothing here.
    if (zrListFiltersWealthOnly(m_filters) != wealthBefore) {
        // Both sets are emptied, including a choice that came in with `filters`.
        m_filters.securityStatuses.clear();
        m_filters.wealthStatuses.clear();
    }
    m_list->setListFilters(m_filters);
    relabelTriggers();
}

void ZRHistoryDemoWindow::paintEvent(QPaintEvent *)
{
    // The colour is looked up at each paint and not stored, so no copy from an earlier skin can
    // linger.
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-card")));
}

void ZRHistoryDemoWindow::openMenu(int control)
{
    QWidget *anchor = m_bar->controlWidget(control);
    // A menu's callback may run after this window is gone, so it holds a guarded pointer and not
    // `this`.
    const QPointer<ZRHistoryDemoWindow> self(this);
    if (control == ZRTableTopBar::StatusFilter) {
        const bool wealth = zrListFiltersWealthOnly(m_filters);
        // `wealth` is captured as it was when the menu opened, so the choice goes into the set
        // which that menu showed.
        const auto apply = [self, wealth](const QSet<int> &selected) {
            if (!self)
                return;
            // Starts from the filters as they are at the time of the choice, so only the status
            // set changes.
            ZRListFilters filters = self->m_filters;
            (wealth ? filters.wealthStatuses : filters.securityStatuses) = selected;
            self->setFilters(filters);
        };
        if (wealth)
            zrShowWealthStatusMenu(anchor, m_filters.wealthStatuses, false, apply);
        else
            zrShowSecurityStatusMenu(anchor, m_filters.securityStatuses, apply);
        return;
    }
    for (const HistoryDemoTrigger &trigger : kHistoryDemoTriggers) {
        if (trigger.control == control)
            zrShowListFilterMenu(anchor, trigger.kind, m_filters, [self](const ZRListFilters &filters) {
                if (self)
                    self->setFilters(filters);
            });
    }
}

void ZRHistoryDemoWindow::retranslate()
{
    // The tabs are set together with their controls, so the placeholder and the button texts
    // follow afterwards.
    zrDemoApplyPanelTabs(m_bar);
    m_bar->setSearchPlaceholder(IZRLang::tr(60196));
    relabelTriggers();
}

void ZRHistoryDemoWindow::relabelTriggers()
{
    for (const HistoryDemoTrigger &trigger : kHistoryDemoTriggers)
        m_bar->setControlText(trigger.control, zrListFilterButtonText(trigger.kind, m_filters));
    m_bar->setControlText(ZRTableTopBar::StatusFilter, zrListFiltersWealthOnly(m_filters)
                                                           ? zrWealthStatusFilterText(m_filters.wealthStatuses, false)
                                                           : zrSecurityStatusFilterText(m_filters.securityStatuses));
}
