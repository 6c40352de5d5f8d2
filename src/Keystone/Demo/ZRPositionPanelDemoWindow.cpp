/*
 * Hosts the panel view and plays the part of its owner: it feeds the view through showRows or
 * showWithoutRows and answers the view's signals by writing them to the status line and, for a tab
 * change or a retry, by feeding rows again. m_rowsTab ties the two feeders together: showRows sets
 * it to the tab, showWithoutRows to 0, and the names' changed signal rebuilds rows just while it
 * is not 0. The keys go through the same two methods, so rows, load state and that field stay in
 * step.
 */
#include "Keystone/Demo/ZRPositionPanelDemoWindow.h"

#include "Keystone/Demo/ZRPositionPanelDemoData.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPositionDemoOrders = 30;

} // namespace

ZRPositionPanelDemoWindow::ZRPositionPanelDemoWindow(QWidget *parent)
    : QWidget(parent)
    , m_area(new ZROverlayScrollArea(this))
    , m_view(new ZRPositionPanelView)
    , m_bar(new ZRScrollBar(Qt::Horizontal, this))
    , m_status(new QLabel(this))
{
    // A plain QWidget takes no focus by default, and without it keyPressEvent would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_bar);
    layout->addWidget(m_status);
    m_area->setWidget(m_view);
    m_bar->setObjectName(QStringLiteral("zrPositionDemoScroll"));
    m_bar->setAutoHide(false); // as the card keeps its own
    m_view->setExternalHorizontalScrollBar(m_bar);
    m_status->setObjectName(QStringLiteral("zrPositionDemoStatus"));
    m_status->setContentsMargins(16, 4, 16, 4);

    // Filled before the signals are connected, so what the view emits for this first fill is not
    // logged and lastSignal stays empty until something happens later.
    showRows(1);

    // Callers must pass string literals: the returned closure keeps just the pointer, long after
    // this call has ended.
    const auto logRow = [this](const char *name) {
        return [this, name](int row) { log(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row)); };
    };
    connect(m_view, &ZRPositionPanelView::actionClicked, this, logRow("actionClicked"));
    connect(m_view, &ZRPositionPanelView::detailClicked, this, logRow("detailClicked"));
    connect(m_view, &ZRPositionPanelView::modifyClicked, this, logRow("modifyClicked"));
    connect(m_view, &ZRPositionPanelView::rowActivated, this, logRow("rowActivated"));
    connect(m_view, &ZRPositionPanelView::retryRequested, this, [this] {
        log(QStringLiteral("retryRequested"));
        showRows(m_view->currentTabId());
    });
    connect(m_view, &ZRPositionPanelView::positionTradeClicked, this, [this](int row, bool close) {
        log(QStringLiteral("positionTradeClicked(%1, %2)").arg(row).arg(close ? "close" : "increase"));
    });
    connect(m_view, &ZRPositionPanelView::currentTabChanged, this, [this](int id) {
        log(QStringLiteral("currentTabChanged(%1)").arg(id));
        // Ids other than 1 and 2 have no generated rows of their own, so such a tab change is
        // logged without new rows.
        if (id == 1 || id == 2)
            showRows(id);
    });
    connect(m_view, &ZRPositionPanelView::filterChipClicked, this, [this](int tab, const QString &value) {
        m_view->setFilterChipValue(tab, value);
        log(QStringLiteral("filterChipClicked(%1, \"%2\")").arg(tab).arg(value));
    });
    connect(m_view, &ZRPositionPanelView::searchTextChanged, this,
            [this](const QString &text) { log(QStringLiteral("searchTextChanged(\"%1\")").arg(text)); });
    connect(m_view, &ZRPositionPanelView::typeFilterClicked, this, [this] { log(QStringLiteral("typeFilterClicked")); });
    connect(m_view, &ZRPositionPanelView::statusFilterClicked, this,
            [this] { log(QStringLiteral("statusFilterClicked")); });
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, [this] {
        // Without this check, names learned during the loading, failed or empty state would put
        // rows back over it.
        if (m_rowsTab != 0)
            showRows(m_rowsTab);
    });
}

ZRPositionPanelDemoWindow::~ZRPositionPanelDemoWindow() = default;

QString ZRPositionPanelDemoWindow::lastSignal() const
{
    return m_status->text();
}

void ZRPositionPanelDemoWindow::showRows(int tabId)
{
    m_rowsTab = tabId;
    m_view->setCurrentTabId(tabId);
    const ZRPositionSummaryResult summary = zr_position_demo::summary();
    m_view->setSummaryCurrency(summary.currency);
    m_view->setSummary(summary.summary);
    m_view->setOrderCount(kPositionDemoOrders);
    m_view->setLoadState(ZRPositionPanelView::kReady);
    m_view->setRows(tabId == 2 ? zr_position_demo::orderRows(kPositionDemoOrders)
                               : zr_position_demo::positionRows());
}

void ZRPositionPanelDemoWindow::showWithoutRows(int loadState)
{
    m_rowsTab = 0;
    m_view->setRows({});
    // Nothing held, nothing ordered: no figures either.
    if (loadState == ZRPositionPanelView::kReady) {
        // Loading and failed leave the last summary and order count in the view; showRows sets
        // both again after the empty state cleared them.
        m_view->setSummary({});
        m_view->setOrderCount(0);
    }
    m_view->setLoadState(ZRPositionPanelView::LoadState(loadState));
}

void ZRPositionPanelDemoWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_L: showWithoutRows(ZRPositionPanelView::kLoading); break;
    case Qt::Key_F: showWithoutRows(ZRPositionPanelView::kFailed); break;
    case Qt::Key_E: showWithoutRows(ZRPositionPanelView::kReady); break;
    case Qt::Key_R: showRows(m_view->currentTabId()); break;
    // Other keys go to the base class and skip accept() below, so its ignore lets a parent handle
    // them.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void ZRPositionPanelDemoWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-prominent")));
}

void ZRPositionPanelDemoWindow::log(const QString &text)
{
    m_status->setText(text);
}
