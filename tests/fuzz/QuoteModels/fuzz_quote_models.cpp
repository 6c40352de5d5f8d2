// Market-data models: the first byte picks a model, the rest is its reply.
// Every model reads any reply into a value whose display text is bounded by
// the reply (never by a number in it), and lists as long as the arrays sent.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRCasData.h"
#include "ZRBizData/Quote/Model/ZRCrossMarketRankData.h"
#include "ZRBizData/Quote/Model/ZRCryptoData.h"
#include "ZRBizData/Quote/Model/ZRForexPriceItem.h"
#include "ZRBizData/Quote/Model/ZRFundData.h"
#include "ZRBizData/Quote/Model/ZRMarginData.h"
#include "ZRBizData/Quote/Model/ZRMarginRank.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZROptionData.h"
#include "ZRBizData/Quote/Model/ZRPrePostRankData.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRScAccFlow.h"
#include "ZRBizData/Quote/Model/ZRScCapflow.h"
#include "ZRBizData/Quote/Model/ZRScQuota.h"
#include "ZRBizData/Quote/Model/ZRScTurnover.h"
#include "ZRBizData/Quote/Model/ZRShortCostItem.h"
#include "ZRBizData/Quote/Model/ZRShortPosition.h"
#include "ZRBizData/Quote/Model/ZRShortRatioItem.h"
#include "ZRBizData/Quote/Model/ZRStockConnectData.h"
#include "ZRBizData/Quote/Model/ZRStockExt.h"
#include "ZRBizData/Quote/Model/ZRTradeCountRank.h"
#include "ZRBizData/Quote/Model/ZRUnderlyingQuote.h"
#include "ZRBizData/Quote/Model/ZRWarrantBasic.h"
#include "ZRBizData/Quote/Model/ZRWarrantData.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Gives each model the same plain function signature, so that unrelated types can share one table.
// A model needs a static fromJson taking the object and a toDisplayString on the result.
template <typename T>
QString displayOf(const QJsonObject &o)
{
    return T::fromJson(o).toDisplayString();
}

using Reader = QString (*)(const QJsonObject &);

// The position in this table is what the first input byte selects, so inserting, removing or
// reordering entries changes which model a saved input reaches.
const Reader kReaders[] = {
    &displayOf<ZRCasData>,
    &displayOf<ZRCrossMarketRankData>,
    &displayOf<ZRCryptoData>,
    &displayOf<ZRForexPriceItem>,
    &displayOf<ZRFundData>,
    &displayOf<ZRMarginData>,
    &displayOf<ZRMarginRank>,
    &displayOf<ZRMarketStatus>,
    &displayOf<ZROptionData>,
    &displayOf<ZRPrePostRankData>,
    &displayOf<ZRQuoteLabel>,
    &displayOf<ZRScAccFlow>,
    &displayOf<ZRScCapflow>,
    &displayOf<ZRScQuota>,
    &displayOf<ZRScTurnover>,
    &displayOf<ZRShortCostItem>,
    &displayOf<ZRShortPosition>,
    &displayOf<ZRShortRatioItem>,
    &displayOf<ZRStockConnectData>,
    &displayOf<ZRStockExt>,
    &displayOf<ZRTradeCountRank>,
    &displayOf<ZRUnderlyingQuote>,
    &displayOf<ZRWarrantBasic>,
    &displayOf<ZRWarrantData>,
};

} // namespace

// Runs one reader per input, so the bytes after the selector are shaped by a single model's
// fields.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An empty input has no selector byte, and size - 1 would wrap around. A single byte is
    // enough: the chosen model then reads an empty reply.
    if (size == 0)
        return 0;
    // The remainder keeps any byte inside the table: with 24 entries, 0 and 24 both pick ZRCasData
    // and 25 picks ZRCrossMarketRankData.
    const Reader read = kReaders[data[0] % std::size(kReaders)];
    // object() yields an empty object when parsing fails or the top level is an array, so no
    // separate test is needed.
    const QJsonObject o = QJsonDocument::fromJson(zrfuzz::bytes(data + 1, size - 1)).object();
    const QString text = read(o);
    // The selector byte counts too: 1000 input bytes allow 65536 + 64000 = 129536 characters.
    ZR_FUZZ_CHECK(text.size() < 64 * 1024 + 64 * qsizetype(size));
    return 0;
}
