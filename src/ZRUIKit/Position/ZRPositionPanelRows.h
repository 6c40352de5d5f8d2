#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <string>

// How the position panel card turns holdings, orders and wealth orders into
// the view's rows, and an assets detail into its summary strip. Functions of
// their input (plus the language tables and, for the order actions, the
// trade order service); main thread.

// Rows with their full codes and securities flags; the three lists are
// always of equal length.
struct ZRPositionRowSet
{
    QList<ZRPositionPanelView::Row> rows;
    QList<QString> keys;
    QList<bool> securitiesFlags;

    void append(ZRPositionPanelView::Row row, QString key, bool securities);
    qsizetype size() const { return rows.size(); }
};

// Market code in lower case, "a" read as "sh".
ZRUIKIT_EXPORT QString zrPositionMarketPrefix(const std::string &marketCode);
// ZRMarketTag::Market of a market code: sh/a/bj 0, sz 1, hk 4, us 5, else 7.
ZRUIKIT_EXPORT int32_t zrPositionMarketTagOf(const std::string &marketCode);
// EnZRTrend of a decimal text: up, down, or flat for 0 and non-numbers.
ZRUIKIT_EXPORT uint8_t zrPositionTrendOf(const std::string &value);
// Product types 5, 6, 7, 15, 16, or type 0 with a market.
ZRUIKIT_EXPORT bool zrPositionIsSecurities(int32_t productType, const std::string &marketCode);

ZRUIKIT_EXPORT ZRPositionPanelView::Row zrPositionBaseRow(const std::string &marketCode, const std::string &stockCode,
                                                          const std::string &name, const std::string &quantity,
                                                          const std::string &price);
ZRUIKIT_EXPORT ZRPositionRowSet zrPositionHoldingRows(const ZRListBase<ZRHoldPosition> &page);
// Gives a row of a Hong Kong or US security the name the client's language
// has for it now (names come in after the rows); true when its name changed.
ZRUIKIT_EXPORT bool zrPositionRenameRow(ZRPositionPanelView::Row &row);
// The same for the securities rows of a set; true when a name changed.
ZRUIKIT_EXPORT bool zrPositionRenameRows(ZRPositionRowSet &set);

ZRUIKIT_EXPORT ZROrder zrWealthOrderAsOrder(const ZRAccountOrder &order);
// A securities order the trade order service lets this client cancel, or
// modify; false without the service. The rows offer exactly these actions.
ZRUIKIT_EXPORT bool zrPositionOrderCancellable(const ZROrder &order);
ZRUIKIT_EXPORT bool zrPositionOrderModifiable(const ZROrder &order);
ZRUIKIT_EXPORT ZRPositionPanelView::Row zrPositionOrderRow(const ZROrder &order, bool history);
ZRUIKIT_EXPORT ZRPositionPanelView::Row zrPositionWealthOrderRow(const ZRAccountOrder &order, bool history);
// Full code of an order row: market prefix + stock code.
ZRUIKIT_EXPORT QString zrPositionOrderKey(const ZROrder &order);

// The currency a wealth order is shown in: the applied currency, else the
// product's.
ZRUIKIT_EXPORT QString zrAccountOrderDisplayName(const ZRAccountOrder &order);

struct ZRPositionSummaryResult
{
    ZRPositionPanelSummary summary;
    QString currency;
};
// The strip for one market ("hk", "us", "a" in `markets`) in its group's
// currency, or for all markets in `displayCurrency` (trimmed, upper case;
// empty: the first of HKD, USD, CNH holding an amount).
ZRUIKIT_EXPORT ZRPositionSummaryResult zrPositionSummaryOf(const std::optional<ZRAssetsDetail> &detail,
                                                           const QSet<QString> &markets,
                                                           const QString &displayCurrency);

// Whether the card asks for the page after one of `size` rows read from
// `start`: a full page (`pageSize`) short of `total`, and at most
// kZRPositionMaxOrderRows rows in all, so a server that ignores `start` or
// names a huge total cannot make the card ask without end.
inline constexpr qint64 kZRPositionMaxOrderRows = 99900;
ZRUIKIT_EXPORT bool zrPositionHasNextPage(int start, int size, qint64 total, int pageSize);
