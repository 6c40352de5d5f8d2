/*
 * Brings up the services the account widgets need in one global gtest environment and supplies the
 * data they show. The environment starts config and messages first, writes its language packs to a
 * temporary folder before the language module is pointed at it, and adds colours, images and trade
 * preferences after that. The builders fill summaries and details with fixed figures around a
 * total the caller chooses. The panel source passes summary requests on to the trade data service
 * and answers the other requests with failure.
 */
#pragma once

// Shared set-up of the account widget tests: language packs in which text
// <id> reads "文<id>" (Chinese) or "T<id>" (English), the shipped skin
// images, fixed token colours, and builders of assets figures.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Panel/IZRTradePanelDataSource.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zrtest {

// One function gives the path because a resource must be unregistered under the same file name it
// was registered with. A test that takes the images away for a while uses it too.
inline QString accountSkinRcc()
{
    return QStringLiteral(ZR_BIN_DIR "/rcc/common.rcc");
}

class AccountEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IZRConfig::init(m_dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        ZRClientIdentity::instance().initFromBuild();
        // %1 in the pattern is replaced by the text id. For id 10021 the packs hold "10021=文10021"
        // and "10021=T10021", so a test can tell both the id and the language from the shown text.
        writePack("zhCn", QStringLiteral("文%1"));
        writePack("en", QStringLiteral("T%1"));
        IZRLang::init(m_dir.filePath(QStringLiteral("Languages")).toStdString());
        ASSERT_TRUE(zrtest::useFixedTokenColours());
        ASSERT_TRUE(QResource::registerResource(accountSkinRcc()));
        ZRServerClientSetting setting;
        setting.costType = kZRTradeCostType1;
        setting.opened = true;
        // Gives the tests an opened trade account with cost type 1 as their starting preference.
        ZRTradePreferences::applyServerClientSetting(setting);
    }
    void TearDown() override
    {
        // Undoes SetUp from the end: images first, config last. The images must be registered at
        // this point, so a test that removes them has to put them back.
        QResource::unregisterResource(accountSkinRcc());
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

private:
    // Writes Languages/<language>/lang.ini with one "id=text" line per id, in UTF-8. The file is
    // flushed and closed when pack goes out of scope, so it is complete before IZRLang::init runs.
    // A failing ASSERT leaves just this helper; SetUp goes on.
    void writePack(const char *language, const QString &pattern)
    {
        const QString folder = QStringLiteral("Languages/%1").arg(QLatin1String(language));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(folder));
        QFile pack(m_dir.filePath(folder + QStringLiteral("/lang.ini")));
        ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
        // The ids the packs know. A widget that shows a text with another id needs it added here.
        for (const unsigned int id : {10021u, 30103u, 31094u, 31128u, 40005u, 60039u, 60042u, 60043u, 60044u, 60045u,
                                      60046u, 60047u, 60048u, 60049u, 60050u, 60051u, 60052u, 60053u, 60054u, 60055u,
                                      60056u, 60057u, 60058u, 60059u, 60276u, 60278u, 60281u, 60282u, 60283u, 60284u,
                                      60285u, 60286u, 60287u, 60288u, 60289u, 60290u, 80074u, 80075u, 80113u})
            pack.write(QStringLiteral("%1=%2\n").arg(id).arg(pattern.arg(id)).toUtf8());
        // A one-line description of the not-opened notice.
        pack.write(QStringLiteral("60277=%1\n").arg(pattern.arg(60277)).toUtf8());
    }

    // Holds both the config and the packs, and removes them from disk when the environment is
    // destroyed.
    QTemporaryDir m_dir;
};

// Amounts in HKD, USD and EUR.
inline ZRCurrencyAmounts accountAmounts(const std::string &hkd, const std::string &usd = "1.00",
                                        const std::string &eur = "2.00")
{
    // Amounts are text and are taken as given, with sign and decimals, so "+5.00" keeps its plus.
    // The defaults differ between USD and EUR, which makes a widget that reads the wrong currency
    // show up.
    ZRCurrencyAmounts amounts;
    amounts.HKD = hkd;
    amounts.USD = usd;
    amounts.EUR = eur;
    return amounts;
}

// Only the total varies. The parts are fixed at 800, 100 and 100, which add up to 1000.00 HKD;
// another total is accepted and not adjusted to them.
inline ZRAssetSummary accountSummary(const std::string &hkdTotal)
{
    ZRAssetSummary summary;
    summary.totalAssets = accountAmounts(hkdTotal);
    summary.breakdown.universal.totalAssets = accountAmounts("800.00");
    summary.breakdown.universal.todayProfitLoss = accountAmounts("12.50");
    summary.breakdown.virtualAssets.totalAssets = accountAmounts("100.00");
    summary.breakdown.option.totalAssets = accountAmounts("100.00");
    summary.holdingProfitLoss = accountAmounts("-3.00");
    summary.stockMarketValue = accountAmounts("700.00");
    summary.riskStatus = 2;
    return summary;
}

// The total goes into the nested summary, next to a fixed holding profit of "+5.00". The
// sub-account id is the one AccountPanelSource gives as its default account.
inline ZRAssetsDetail accountDetail(const std::string &hkdTotal, const std::vector<std::string> &cashCodes = {})
{
    ZRAssetsDetail detail;
    detail.accountType = 1;
    detail.subAccountId = "SUB12345678";
    detail.summary.totalAssets = accountAmounts(hkdTotal);
    detail.summary.holdingProfitLoss = accountAmounts("+5.00");
    // Adds one cash line per code, in the given order and with equal figures. No codes give an
    // empty list, and a repeated code gives two lines.
    for (const std::string &code : cashCodes) {
        ZRCashCurrencyItem item;
        item.currency = code;
        item.totalCash = "10.00";
        item.availableWithdraw = "5.00";
        item.cashPurchasingPower = "7.00";
        detail.summary.cashCurrencyList.push_back(item);
    }
    return detail;
}

// The store's account source over the trade data service: one fixed account.
class AccountPanelSource final : public IZRTradePanelDataSource
{
public:
    // The key ends in the id that defaultAccountId returns, so the two strings must be changed
    // together.
    std::string userKey() const override { return "user-1:SUB12345678"; }
    bool isReady() const override
    {
        // Without a service the source counts as not ready; the null check lets a widget ask
        // before a test has created one.
        const IZRTradeDataService *service = IZRTradeDataService::instance();
        return service && service->isReady();
    }
    std::string defaultAccountId() const override { return "SUB12345678"; }
    // Reports failure with an empty list before it returns, so the caller's callback runs inside
    // the call. The two order requests below do the same.
    void fetchHoldings(int32_t, int32_t, int32_t, Callback<ZRListBase<ZRHoldPosition>> callback,
                       ZRUSValuationOptions) override
    {
        callback(false, {});
    }
    // Needs an existing service, which isReady checks. The service takes the same values in
    // another order, with the account id ahead of cost type and options, so mind the positions
    // when either signature changes.
    void fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions options,
                      const std::string &accountId) override
    {
        IZRTradeDataService::instance()->fetchAssetsDetail(std::move(callback), 0, {}, 18, false, accountId,
                                                           costType, options);
    }
    void fetchOrders(bool, const QDate &, int64_t, int32_t, int32_t, Callback<ZRListBase<ZROrder>> callback) override
    {
        callback(false, {});
    }
    void fetchWealthOrders(bool, const QDate &, int32_t, int32_t, Callback<ZRAccountOrderResult> callback) override
    {
        callback(false, {});
    }
};

} // namespace zrtest
