/*
 * Turns a set of orders into the rows and cells of one table. The records stay in `orders`, while
 * rebuild picks the indexes that match the search text into `visibleRows` and sort rearranges
 * those indexes. The adapter from makeAdapter reads the row count and the cells through the
 * segment, and hands header sorts back to it. After a change to `orders` or `searchText`, rebuild
 * has to run, because the indexes describe the old content until then.
 */
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/OrderList/ZROrderListAdapter.h"

#include <QStringList>

#include <algorithm>

namespace {

using ZRTradeListSupport::ColumnDef;

// An entry's place is its column number, which the switches and sort below use as bare numbers, so
// reordering entries means changing those too. The two flags are right alignment and sortable, and
// the last number is the default width. Name, price, amount, filled and time sort; another column
// made sortable would be sorted by the filled quantity unless sort gets a branch for it.
constexpr std::array<ColumnDef, ZROrderListColumns::kCount> kOrderListColumns = {{
    {"action", 60077, false, false, 96},
    {"dirStatus", 60078, false, false, 96},
    {"name", 60061, false, true, 150},
    {"price", 60079, true, true, 100},
    {"amount", 60080, true, true, 116},
    {"filled", 60081, true, true, 104},
    {"time", 60082, false, true, 150},
    {"type", 60083, false, false, 100},
    {"expType", 60085, false, false, 108},
    {"tif", 60086, false, false, 100},
    {"market", 60087, false, false, 64},
    {"currency", 60088, false, false, 64},
}};

constexpr unsigned int kOrderListModifyLink = 60259;
constexpr unsigned int kOrderListCancelLink = 60089;

QString orderListText(const std::string &text)
{
    return QString::fromStdString(ZRTradeListSupport::textOrDash(text));
}

// The name the client's language gives the security, else the gateway's, else the code.
QString orderListDisplayName(const ZROrder &order)
{
    return ZRSecurityNames::instance()->nameOf(order.marketCode, order.stockCode,
                                               QString::fromStdString(order.name.empty() ? order.stockCode : order.name));
}

// Called by sort for columns 3, 4 and 5, so the default stands for the filled quantity. The amount
// column sorts by the order amount, its upper line, and not by the quantity below it. The result
// refers into the order and lives as long as that record.
const std::string &orderListNumberOf(const ZROrder &order, int column)
{
    switch (column) {
    case 3:
        return order.price;
    case 4:
        return order.orderAmount;
    default:
        return order.filledQuantity;
    }
}

} // namespace

namespace ZROrderListColumns {
const std::array<ZRTradeListSupport::ColumnDef, kCount> &table()
{
    return kOrderListColumns;
}
} // namespace ZROrderListColumns

// The service is asked anew at each call, so the answer can differ between two paints of the same
// order. Modify comes before cancel when both are allowed.
QList<int> zrOrderListActions(const ZROrder &order)
{
    QList<int> actions;
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    if (!service)
        return actions;
    if (service->canModifyStatus(order))
        actions.append(0);
    if (service->canCancelOrder(order))
        actions.append(1);
    return actions;
}

// Indexes are collected in ascending order, which is the service's order. With five orders of
// which the second and the last match, `visibleRows` becomes 1, 4.
void ZROrderSegment::rebuild()
{
    visibleRows.clear();
    visibleRows.reserve(orders.size());
    for (size_t i = 0; i < orders.size(); ++i) {
        const ZROrder &order = orders[i];
        // The gateway's name and the displayed name can be in different languages, so a hit on
        // either, or on the code, keeps the order.
        if (ZRTradeListSupport::textContains(QString::fromStdString(order.stockCode), searchText)
            || ZRTradeListSupport::textContains(QString::fromStdString(order.name), searchText)
            || ZRTradeListSupport::textContains(orderListDisplayName(order), searchText))
            visibleRows.push_back(int(i));
    }
    // A successful sort has already told the adapter, so returning here avoids a second full
    // update. Without a chosen column the rows keep the service's order and are announced below.
    if (sortColumn >= 0 && sort(sortColumn, Qt::SortOrder(sortOrder)))
        return;
    if (adapter)
        adapter->notifyAllChanged();
}

// A refused column changes neither the rows nor the remembered sort. An accepted one is remembered
// at the end, and rebuild applies it again to the next set of rows.
bool ZROrderSegment::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ZROrderListColumns::kCount || !kOrderListColumns[size_t(column)].sortable)
        return false;
    const bool descending = order == Qt::DescendingOrder;
    // Direction is applied to the comparison instead of reversing the finished list, so ties stay
    // in the service's order when descending too. A comparison of 0 gives false both ways, as the
    // standard sorts require.
    const auto place = [descending](int cmp) { return descending ? cmp > 0 : cmp < 0; };
    // Ties keep the service's order, whatever the sort before.
    std::sort(visibleRows.begin(), visibleRows.end());
    if (column == 2) {
        // Each name is looked up once, not once per comparison.
        std::vector<QString> names(orders.size());
        // The names are addressed by order index, hence a vector as long as `orders`. Slots of
        // orders hidden by the search stay empty and are not read.
        for (int row : visibleRows)
            names[size_t(row)] = orderListDisplayName(orders[size_t(row)]);
        std::stable_sort(visibleRows.begin(), visibleRows.end(), [&](int a, int b) {
            return place(ZRTradeListSupport::compareText(names[size_t(a)], names[size_t(b)]));
        });
    } else if (column == 6) {
        // Time sorts by its millisecond value, not by the displayed text. The values are compared
        // rather than subtracted, since a 64-bit difference may not fit the int that is passed on.
        std::stable_sort(visibleRows.begin(), visibleRows.end(), [&](int a, int b) {
            const qint64 x = orders[size_t(a)].submittedTimeMs;
            const qint64 y = orders[size_t(b)].submittedTimeMs;
            return place(x < y ? -1 : (x > y ? 1 : 0));
        });
    } else {
        // Each text is read once, not once per comparison.
        std::vector<double> keys(orders.size(), 0.0);
        // Comparing numbers puts 9 before 10, where comparing the texts would put 10 first.
        for (int row : visibleRows)
            keys[size_t(row)] = ZRTradeListSupport::toDouble(orderListNumberOf(orders[size_t(row)], column));
        std::stable_sort(visibleRows.begin(), visibleRows.end(), [&](int a, int b) {
            const double x = keys[size_t(a)];
            const double y = keys[size_t(b)];
            return place(x < y ? -1 : (x > y ? 1 : 0));
        });
    }
    sortColumn = column;
    sortOrder = int(order);
    if (adapter)
        adapter->notifyAllChanged();
    return true;
}

// The pointer leads into `orders` and holds until that vector changes. The second range check
// covers indexes left over from a longer list, as when `orders` was replaced and rebuild has not
// run yet.
const ZROrder *ZROrderSegment::orderAt(qint64 row) const
{
    if (row < 0 || row >= qint64(visibleRows.size()))
        return nullptr;
    const int index = visibleRows[size_t(row)];
    return index >= 0 && size_t(index) < orders.size() ? &orders[size_t(index)] : nullptr;
}

QVariantMap ZROrderSegment::cellValue(qint64 row, int column) const
{
    const ZROrder *found = orderAt(row);
    return found ? zrOrderListCellValue(*found, column) : QVariantMap();
}

QVariantMap zrOrderListCellValue(const ZROrder &order, int column)
{
    if (column < 0 || column >= ZROrderListColumns::kCount)
        return {};
    QVariantMap cell;
    if (kOrderListColumns[size_t(column)].rightAligned)
        cell.insert(QStringLiteral("align"), QStringLiteral("right"));
    const QString p = QStringLiteral("p");
    const QString s = QStringLiteral("s");
    switch (column) {
    case 0: {
        QStringList links;
        // A link's place in the cell is not its action number. For an order that can only be
        // cancelled, zrOrderListActions gives just 1, so the cancel link stands at place 0; a
        // click has to be mapped through the same list.
        for (int action : zrOrderListActions(order))
            links.append(IZRLang::tr(action == 0 ? kOrderListModifyLink : kOrderListCancelLink));
        cell.insert(QStringLiteral("kind"), QStringLiteral("action"));
        cell.insert(QStringLiteral("a"), links);
        break;
    }
    case 1:
        cell.insert(p, zrOrderDirectionText(order.direction));
        cell.insert(s, zrOrderStatusText(EnZROrderStatus(order.orderStatus)));
        cell.insert(QStringLiteral("direction"), zrOrderDirectionKey(order.direction));
        break;
    case 2: {
        const QString name = orderListDisplayName(order);
        cell.insert(p, name.isEmpty() ? kZRMissingValueText : name);
        cell.insert(s, orderListText(order.stockCode));
        break;
    }
    case 3:
        cell.insert(p, zrOrderPriceText(order, false));
        break;
    case 4: {
        // A fraction of a share can be worth less than a cent: an amount of 0.00312 would shrink
        // to 0.00 at two decimals.
        const int decimals = order.marketCode == "us" && CZRUSOrderRules::isFractional(order.quantity) ? 5 : 2;
        cell.insert(p, QString::fromStdString(ZRTradeListSupport::formatNumber(order.orderAmount, false, decimals)));
        cell.insert(s, QString::fromStdString(ZRTradeListSupport::formatQuantity(order.quantity)));
        break;
    }
    case 5:
        cell.insert(p, QString::fromStdString(ZRTradeListSupport::formatQuantity(order.filledQuantity)));
        cell.insert(s, QString::fromStdString(
                           ZRTradeListSupport::formatNumber(zrOrderAverageFillPrice(order), false, -1)));
        break;
    case 6: {
        // The zone's label under the time keeps the column as narrow as the time.
        const QString time = QString::fromStdString(
            ZRTradeListSupport::formatDateTime(order.submittedTime, order.submittedTimeMs, order.timeZone));
        cell.insert(p, time);
        // A missing time gets no zone label, which would otherwise stand alone under the dash.
        if (time != kZRMissingValueText)
            cell.insert(s, zrOrderTimeZoneLabel(order.timeZone));
        break;
    }
    case 7:
        cell.insert(p, zrOrderTypeText(order));
        break;
    case 8:
        cell.insert(p, zrOrderExpTypeText(order.expType));
        break;
    case 9:
        cell.insert(p, zrOrderTimeInForceText(order.timeInForce));
        break;
    case 10:
        // Gateways differ in the case of a market code; one market reads one way.
        cell.insert(p, orderListText(order.marketCode).toUpper());
        break;
    // The range check above leaves just column 11, the currency, for this branch.
    default:
        cell.insert(p, orderListText(order.currency));
        break;
    }
    return cell;
}

ZROrderListAdapter::~ZROrderListAdapter() = default;

// The callbacks keep the segment's address, so the segment must outlive the adapter and must not
// move, as it would inside a growing vector. The segment's own `adapter` pointer is not set here;
// until the caller sets it, rebuild and sort work but notify nobody.
std::unique_ptr<ZROrderListAdapter> makeAdapter(ZROrderSegment &segment)
{
    ZROrderSegment *s = &segment;
    return std::make_unique<ZROrderListAdapter>(
        ZROrderListColumns::kCount, [s] { return qint64(s->visibleRows.size()); },
        [s](qint64 row, int column) -> QVariant {
            // An empty map becomes an invalid variant, so the table receives no value instead of a
            // map without content.
            QVariantMap cell = s->cellValue(row, column);
            return cell.isEmpty() ? QVariant() : QVariant(cell);
        },
        [s](int column, Qt::SortOrder order) { return s->sort(column, order); });
}
