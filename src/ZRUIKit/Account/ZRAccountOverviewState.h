#pragma once

// The account overview's state record, shared by its data, layout and
// painting sources; not part of the library's interface.
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QTimer;
class ZREmptyState;
class ZRSkeletonBone;
class ZRSvgWidget;

struct ZRAccountOverviewState
{
    ZRAssetSummary summary;
    int32_t accountType = 0;
    std::string subAccountId;
    ZRCurrencyAmounts assetsViewTotal;
    ZRAssetsDetailSummary assets;
    ZRAssetsPositions positionGroups;
    bool summaryLoaded = false;
    bool detailLoaded = false;
    uint64_t summaryRequestSeq = 0;
    uint64_t appliedSummarySeq = 0;
    // Detail replies likewise: one older than the last applied (sent before a
    // cost or valuation change) is dropped.
    uint64_t detailRequestSeq = 0;
    uint64_t appliedDetailSeq = 0;
    bool hasData = false;
    QString currency = QStringLiteral("HKD");
    std::vector<ZRCurrencyItem> currencyItems;
    QList<ZRSvgWidget *> extraFlags;
    bool polling = false;
    QTimer *refreshTimer = nullptr;
    // Raised by a logout: replies of requests sent before it are dropped.
    uint64_t accountEpoch = 0;

    // Layout cache, rewritten by every layout pass.
    QRect accountRowRect;
    QRect summaryLabelRect;
    QRect summaryAmountRect;
    std::array<QRect, 3> cardRects;
    std::array<QRect, 3> cardHeaderRects;
    std::array<QRect, 3> cardAmountRects;
    std::array<QRect, 3> cardMetricRects;
    std::array<QRect, 3> cardHintRects;
    QRect metricRowsRect;
    QRect currencyBlockRect;
    int quickActionsTop = 0;
    int contentHeight = 0;

    bool detailFailed = false;
    bool summaryFailed = false;
    bool loadingView = false;
    QList<ZRSkeletonBone *> bones;
    int bonesUsed = 0;
    ZREmptyState *failureView = nullptr;

    // The default currency rows with empty names.
    static std::vector<ZRCurrencyItem> defaultCurrencyItems()
    {
        std::vector<ZRCurrencyItem> items(3);
        items[0].currency = "HKD";
        items[1].currency = "USD";
        items[2].currency = "CNH";
        return items;
    }
};
