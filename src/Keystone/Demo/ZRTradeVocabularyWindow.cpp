/*
 * Holds a fixed set of sample orders and shows those that pass the current filters. A button opens
 * its menu, the menu's callback stores the choice, and retranslate() then renews the button texts
 * and calls reload(), which builds columns and rows afresh and hands the table a new adapter. The
 * list filters and the two status sets are kept apart but apply together. Language changes take
 * the same path through retranslate(), while changed security names go straight to reload().
 */
#include "Keystone/Demo/ZRTradeVocabularyWindow.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/List/ZRListFilterMenus.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace {

constexpr unsigned int kVocabularyNoOrders = 60482;

// One order per status of the status table (and one unknown), every order
// type and side, and prices of every shape a gateway sends.
std::vector<ZROrder> vocabularySampleOrders()
{
    static constexpr int kStatuses[] = {10, 11, 20, 21, 22, 23, 30, 40, 50, 60, 70, 71, 80, 90, 91, 92, 100, 101, 0};
    static constexpr int kTypes[] = {3, 9, 1, 2, 4, 5, 6, 7, 8, 31, 32, 33, 35, 41, 42, 43, 44, 45, 46, 47, 48, 0};
    static constexpr int kSides[] = {1, 2, 1, 2, 5, 6, 0};
    static constexpr const char *kPrices[] = {"388.2", "1e5", "--", "0.0000001", "1234567.123456", "", "12.", "0.5"};
    // Mainland securities settle in offshore yuan here, as the filters' currencies say.
    struct Security
    {
        const char *market;
        const char *code;
        const char *name;
        const char *currency;
        const char *zone;
        int productType;
    };
    static constexpr Security kSecurities[] = {
        {"hk", "00700", "Tencent Holdings", "HKD", "HKT", 5},
        {"us", "AAPL", "Apple Inc.", "USD", "EST", 6},
        {"sh", "600519", "贵州茅台", "CNH", "CST", 7},
        {"HK", "09988", "", "HKD", "HKT", 5},
        {"us", "TSLA", "Tesla, Inc.", "USD", "EST", 6},
        {"sz", "000001", "平安银行", "CNH", "CST", 7},
        {"hk", "02800", "Tracker Fund of Hong Kong", "HKD", "HKT", 5},
    };
    static constexpr const char *kQuantities[] = {"100", "0.5", "1,000", "12345.678901", "-0", "200"};
    static constexpr const char *kTimes[] = {"2024-03-05 09:30:15", "", " 2024-03-05 14:02:00 ", "2024-03-05",
                                             "bad time"};

    // The longest table sets the number of orders and the shorter ones start over. With 19
    // statuses and 22 types there are 22 orders, and the last three use the first three statuses
    // again. A longer type or status table adds orders by itself.
    const size_t count = std::max(std::size(kStatuses), std::size(kTypes));
    std::vector<ZROrder> orders;
    orders.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Securities and sides both have seven entries, so a security meets the same side each
        // time it comes round. Adding an entry to one of the two tables changes that pairing.
        const Security &security = kSecurities[i % std::size(kSecurities)];
        ZROrder order;
        order.orderId = std::to_string(880000 + i);
        order.orderStatus = kStatuses[i % std::size(kStatuses)];
        order.orderType = kTypes[i % std::size(kTypes)];
        order.direction = kSides[i % std::size(kSides)];
        order.marketCode = security.market;
        order.stockCode = security.code;
        order.name = security.name;
        order.currency = security.currency;
        // Type 0 stands last in the type table, so just the final order, i = 21, gets product type
        // 16 in place of its security's own.
        order.productType = order.orderType == 0 ? 16 : security.productType;
        order.price = kPrices[i % std::size(kPrices)];
        order.quantity = kQuantities[i % std::size(kQuantities)];
        // Orders 4, 9, 14 and 19 have no amount. The others grow by 137 a step: order 0 has
        // 1000.4567 and order 1 has 1137.4567.
        order.orderAmount = i % 5 == 4 ? "" : std::to_string(1000 + 137 * i) + ".4567";
        // Every third order, from the first on, is unfilled: quantity "0" and an empty price. The
        // two conditions have to stay alike, or a sample would have a fill without a price.
        order.filledQuantity = i % 3 == 0 ? "0" : "100";
        order.filledPrice = i % 3 == 0 ? "" : "387.95";
        order.submittedTime = kTimes[i % std::size(kTimes)];
        // The milliseconds rise by one minute per order while the text cycles through its five
        // shapes, so the two do not describe the same moment.
        order.submittedTimeMs = 1709602215000 + qint64(i) * 60000;
        order.timeZone = security.zone;
        order.expType = int(i % 3);
        order.timeInForce = int(i % 5);
        orders.push_back(std::move(order));
    }
    return orders;
}

// The cells of one order, as the order list shows them.
ZRTableRow vocabularyRow(const ZROrder &order)
{
    ZRTableRow row;
    for (int c = 0; c < ZROrderListColumns::kCount; ++c)
        row.setCell(c, zrOrderListCellValue(order, c));
    return row;
}

// An order has to pass every test. Whether the filters are for wealth products alone decides how
// its status is grouped and whether currency or market is compared.
bool vocabularyPasses(const ZROrder &order, const ZRListFilters &filters, const QSet<int> &securityStatuses,
                      const QSet<int> &wealthStatuses)
{
    const bool wealth = zrListFiltersWealthOnly(filters);
    if (!zrListFilterMatchesDirection(filters, order.direction)
        || !zrListFilterMatchesKeyword(filters, order.stockCode, order.name)
        || !zrListFilterMatchesStatusGroup(filters, order, wealth))
        return false;
    // The filter holds buckets, not raw product types, so the order's type is mapped to its bucket
    // before the comparison.
    if (!zrListFilterMatchesProductType(filters, zrHoldProductBucket(EnZRHoldProductType(order.productType))))
        return false;
    if (wealth ? !zrListFilterMatchesCurrency(filters, order.currency)
               : !zrListFilterMatchesMarket(filters, order.marketCode))
        return false;
    // The two stand-alone status menus filter like the status filter.
    const auto inSet = [&](const QSet<int> &set, bool asWealth) {
        // An empty set means no restriction. When both sets have entries, the order's category has
        // to be in each, once read as a security and once as a wealth product.
        return set.isEmpty() || set.contains(zrListFilterStatusCategory(order, asWealth));
    };
    return inSet(securityStatuses, false) && inSet(wealthStatuses, true);
}

} // namespace

ZRTradeVocabularyWindow::ZRTradeVocabularyWindow(QWidget *parent)
    : QWidget(parent)
    , m_orders(vocabularySampleOrders())
{
    setObjectName(QStringLiteral("zrTradeVocabularyDemo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);
    for (int i = 0; i < kButtonCount; ++i) {
        auto *button = new ZRButton(this);
        button->setZrStyle(ZRButton::kOutline);
        button->setCompact(true);
        // The loop index is the Button value and also the position in m_buttons; button() and
        // retranslate() rely on the three staying the same.
        connect(button, &QAbstractButton::clicked, this, [this, i] { openMenu(Button(i)); });
        bar->addWidget(button);
        m_buttons.append(button);
    }
    bar->addStretch(1);
    layout->addLayout(bar);

    m_table = new ZRTableView(this);
    m_table->setHeaderHeight(28);
    m_table->setHeaderTextColor(QStringLiteral("ct-text-h2"));
    m_table->setHeaderBackgroundColor(QStringLiteral("ct-block-card"));
    m_table->setBackgroundColorToken(QStringLiteral("ct-block-card"));
    m_table->setHeaderBorderVisible(false);
    m_table->setRowGridLineVisible(false);
    m_table->setColumnGridLineVisible(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->setDefaultSectionSize(48);
    m_table->horizontalHeader()->setStretchLastSection(false);
    auto *empty = new ZREmptyState(m_table);
    empty->setKind(FEmptyStateKind::NoOrder);
    m_table->setEmptyState(empty);
    m_table->setAdapter(std::make_unique<VectorTableAdapter>());
    // Created before the first reload(), which gives this one renderer to every column as its
    // delegate.
    m_renderer = new ZRTradeListCellRenderer(m_table);
    layout->addWidget(m_table, 1);

    IZRMessageDispatch::bind(kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        retranslate();
    }, this);
    // The trend colours matter when cells are painted, not when rows are built, so the rows stay
    // and the viewport is painted again.
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        m_table->viewport()->update();
    }, this);
    // Cell values are worked out when the rows are built, so a changed name needs new rows and not
    // just a repaint.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, &ZRTradeVocabularyWindow::reload);
    // Comes last because it writes to the buttons, the empty state and the table, which all have
    // to exist by then. It also puts the first rows in.
    retranslate();
}

ZRTradeVocabularyWindow::~ZRTradeVocabularyWindow()
{
    // The bound callbacks hold a plain this, so they have to be gone before the members are
    // destroyed.
    IZRMessageDispatch::unBind(this);
}

ZRButton *ZRTradeVocabularyWindow::button(Button which) const
{
    // An index outside the bar, such as kButtonCount, gives null.
    return m_buttons.value(which);
}

int ZRTradeVocabularyWindow::rowCount() const
{
    // Counts the rows left after filtering, not the samples.
    return int(m_table->adapter() ? m_table->adapter()->rowCount() : 0);
}

void ZRTradeVocabularyWindow::resetFilters()
{
    // The status sets are not part of ZRListFilters, so setFilters() alone would leave them in
    // force. They are cleared first because setFilters() rebuilds the rows from them.
    m_securityStatuses.clear();
    m_wealthStatuses.clear();
    setFilters({});
}

void ZRTradeVocabularyWindow::setFilters(const ZRListFilters &filters)
{
    m_filters = filters;
    retranslate();
}

void ZRTradeVocabularyWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-card")));
}

void ZRTradeVocabularyWindow::openMenu(Button which)
{
    QWidget *anchor = button(which);
    // The menu callbacks go through a guarded pointer, so a choice made after the window is gone
    // is dropped.
    const QPointer<ZRTradeVocabularyWindow> self(this);
    switch (which) {
    case kSecurityStatusButton:
        zrShowSecurityStatusMenu(anchor, m_securityStatuses, [self](const QSet<int> &set) {
            if (self) {
                self->m_securityStatuses = set;
                self->retranslate();
            }
        });
        return;
    case kWealthStatusButton:
        zrShowWealthStatusMenu(anchor, m_wealthStatuses, true, [self](const QSet<int> &set) {
            if (self) {
                self->m_wealthStatuses = set;
                self->retranslate();
            }
        });
        return;
    default:
        // The first five Button values are cast straight to ZRListFilterKind, so the two enums
        // have to keep the same order. A new button that is no list filter needs a case of its own
        // above.
        zrShowListFilterMenu(anchor, ZRListFilterKind(which), m_filters, [self](const ZRListFilters &filters) {
            if (self)
                self->setFilters(filters);
        });
        return;
    }
}

void ZRTradeVocabularyWindow::retranslate()
{
    // Covers the buttons from product to direction, whose numbers double as filter kinds. The two
    // status buttons take their texts from the sets instead.
    for (int i = kProductButton; i <= kDirectionButton; ++i)
        m_buttons.at(i)->setText(zrListFilterButtonText(ZRListFilterKind(i), m_filters));
    m_buttons.at(kSecurityStatusButton)->setText(zrSecurityStatusFilterText(m_securityStatuses));
    m_buttons.at(kWealthStatusButton)->setText(zrWealthStatusFilterText(m_wealthStatuses, true));
    if (ZREmptyState *empty = m_table->emptyState())
        empty->setText(IZRLang::tr(kVocabularyNoOrders));
    reload();
}

void ZRTradeVocabularyWindow::reload()
{
    QList<ZRTableColumn> columns;
    for (int c = 0; c < ZROrderListColumns::kCount; ++c) {
        const ZRTradeListSupport::ColumnDef &entry = ZROrderListColumns::table()[size_t(c)];
        ZRTableColumn column;
        column.column = c;
        column.title = IZRLang::tr(entry.titleId);
        // A column that the table does not have yet reports width 0 and takes its default. One
        // already shown keeps its present width as the starting point.
        column.width = m_table->columnWidth(c) > 0 ? m_table->columnWidth(c) : entry.defaultWidth;
        column.resizeMode = 0;
        column.alignment = (entry.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        column.delegate = m_renderer;
        columns.append(column);
    }

    QList<ZRTableRow> rows;
    for (const ZROrder &order : m_orders)
        if (vocabularyPasses(order, m_filters, m_securityStatuses, m_wealthStatuses))
            rows.append(vocabularyRow(order));
    // The samples' figures are of every size: each column is as wide as its widest text.
    const QFontMetrics primary(ZRTradeListSupport::primaryTextFont(m_table->font()));
    const QFontMetrics secondary(ZRTradeListSupport::secondaryTextFont(m_table->font()));
    // The first column is left at its width. The others only grow here: a column 90 wide, whose
    // widest text takes 80 with 8 of padding on each side, becomes 80 + 16 + 6 = 102, while one
    // already 120 wide stays so.
    for (int c = 1; c < ZROrderListColumns::kCount; ++c) {
        const QMargins padding = m_table->cellPadding(c);
        int width = columns.at(c).width;
        for (const ZRTableRow &row : rows)
            width = std::max(width, ZRTradeListSupport::cellTextWidth(primary, secondary, row.cell(c).toMap())
                                        + padding.left() + padding.right() + 6);
        columns[c].width = width;
    }
    m_table->setColumns(columns);
    // A new adapter replaces the old one as a whole, so no rows of the former filter remain. The
    // rows are moved into it, which is why the widths are measured before.
    auto adapter = std::make_unique<VectorTableAdapter>();
    adapter->setColumnCount(ZROrderListColumns::kCount);
    adapter->appendRows(std::move(rows));
    m_table->setAdapter(std::move(adapter));
}
