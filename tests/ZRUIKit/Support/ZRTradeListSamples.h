#pragma once

// Orders as a trader meets them, and what a trade-list table needs to show a
// cell or a header whole, for the tests of column widths in a list and in
// the pages that hold one. Header-only: it needs ZRStdUI and ZRUIKit from
// the program.
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace zrtest {

inline ZROrder typicalOrder(const char *market, const char *code, const char *name, int type, int status)
{
    ZROrder order;
    order.orderId = std::string("88") + code;
    order.marketCode = market;
    order.stockCode = code;
    order.name = name;
    order.currency = market == std::string("US") ? "USD" : (market == std::string("HK") ? "HKD" : "CNH");
    order.orderType = type;
    order.orderStatus = status;
    order.direction = 1 + status % 2;
    order.expType = 1 + status % 3;
    order.timeInForce = status % 2 == 0 ? 0 : 2;
    // Times of New York and the mainland carry their zone's label.
    order.timeZone = market == std::string("US") ? "EST" : (market == std::string("HK") ? "HKT" : "CST");
    order.submittedTime = "2026-12-18 06:40:22";
    order.submittedTimeMs = 1797633622000;
    return order;
}

// Orders of every status and of the types a trader meets, with figures of the
// sizes they come in.
inline std::vector<ZROrder> typicalOrders()
{
    struct Row
    {
        const char *market;
        const char *code;
        const char *name;
        int type;
        const char *price;
        const char *quantity;
        const char *amount;
        const char *filled;
        const char *filledPrice;
    };
    const Row rows[] = {
        {"HK", "00700", "腾讯控股", 3, "385.200", "1000", "385200.00", "500", "385.000"},
        {"HK", "09988", "阿里巴巴-W", 4, "72.350", "12000", "868200.00", "0", ""},
        {"HK", "01810", "小米集团-W", 1, "18.060", "24000", "433440.00", "24000", "18.060"},
        {"HK", "03690", "美团-W", 2, "", "300", "", "0", ""},
        {"HK", "00005", "汇丰控股", 5, "63.150", "800", "50520.00", "400", "63.150"},
        {"HK", "02800", "盈富基金", 6, "18.320", "37", "677.84", "0", ""},
        {"US", "AAPL", "Apple", 3, "198.16", "1.5", "297.24", "1.5", "198.16"},
        {"US", "BRK.A", "Berkshire Hathaway", 3, "620150.00", "12", "7441800.00", "0", ""},
        {"US", "TSLA", "Tesla", 9, "", "0.25", "", "0.25", "241.05"},
        {"SH", "600519", "贵州茅台", 3, "1712.30", "100", "171230.00", "100", "1712.30"},
    };
    const int statuses[] = {10, 20, 21, 22, 23, 40, 50, 60, 70, 80, 90, 92, 100};
    std::vector<ZROrder> out;
    int n = 0;
    for (const int status : statuses) {
        for (const Row &r : rows) {
            ZROrder order = typicalOrder(r.market, r.code, r.name, r.type, status);
            order.orderId += std::to_string(n++);
            order.price = r.price;
            order.quantity = r.quantity;
            order.orderAmount = r.amount;
            order.filledQuantity = r.filled;
            order.filledPrice = r.filledPrice;
            out.push_back(order);
        }
    }
    return out;
}

// What a column of a trade-list table needs to show a cell whole.
inline int cellNeed(const ZRTableView &table, int column, const QVariantMap &cell)
{
    const QMargins padding = table.cellPadding(column);
    const QFontMetrics primary(ZRTradeListSupport::primaryTextFont(table.font()));
    const QFontMetrics secondary(ZRTradeListSupport::secondaryTextFont(table.font()));
    int width = 0;
    const QStringList links = cell.value(QStringLiteral("a")).toStringList();
    if (!links.isEmpty()) {
        const QList<ZRTradeListSupport::ActionRect> rects =
            ZRTradeListSupport::actionRects(table.font(), QRect(0, 0, 10000, 48), links);
        width = rects.constLast().rect.right() + 1;
    } else {
        width = std::max(primary.horizontalAdvance(cell.value(QStringLiteral("p")).toString()),
                         secondary.horizontalAdvance(cell.value(QStringLiteral("s")).toString()));
    }
    return width + padding.left() + padding.right();
}

// The header's title with its padding, and room for the sort arrow where the column sorts.
inline int headerNeed(const ZRTableView &table, int column, bool sortable)
{
    const auto *header = static_cast<const ZRTableViewHorizontalHeader *>(table.horizontalHeader());
    const QString title = table.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    QMargins padding = header->sectionPadding(column);
    if (sortable)
        padding.setRight(std::max(padding.right(), 20));
    return QFontMetrics(header->headerFont()).horizontalAdvance(title) + padding.left() + padding.right();
}

// The keys of the shown columns of an order-list table narrower than their
// header or one of their cells needs.
inline QStringList cutOrderListColumns(const ZROrderSegment &segment)
{
    QStringList cut;
    const auto &columns = ZROrderListColumns::table();
    const QHeaderView *header = segment.table->horizontalHeader();
    for (int c = 0; c < ZROrderListColumns::kCount; ++c) {
        if (header->isSectionHidden(c))
            continue;
        int need = headerNeed(*segment.table, c, columns[size_t(c)].sortable);
        for (qint64 row = 0; row < qint64(segment.visibleRows.size()); ++row)
            need = std::max(need, cellNeed(*segment.table, c, segment.cellValue(row, c)));
        if (header->sectionSize(c) < need)
            cut.append(QLatin1String(columns[size_t(c)].key));
    }
    return cut;
}

} // namespace zrtest
