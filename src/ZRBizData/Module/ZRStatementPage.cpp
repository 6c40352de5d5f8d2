/*
 * Recognises one page of the web site by its URL, derives a hash that ties that page to a login,
 * and works out the US quote level a profile counts as. The level functions build on one another:
 * the pending test feeds the effective level, which feeds the comparison of two profiles. Results
 * depend on the arguments alone.
 */
#include "ZRBizData/Module/ZRStatementPage.h"

#include "ZRBizData/User/ZRUserInfo.h"

#include <QCryptographicHash>
#include <QUrl>

namespace {

constexpr const char *kStatementPath = "/pages/agreement.html";
constexpr const char *kStatementRoute = "/usStockMarket";
constexpr int32_t kPendingLevel = 4;

} // namespace

std::string ZRStatementPage::openKey(int64_t uin, const std::string &session, const std::string &envKey,
                                     const std::string &h5BaseUrl)
{
    if (uin == 0 || session.empty())
        return {};
    const std::string text = std::to_string(uin) + "|" + session + "|" + envKey + "|" + h5BaseUrl;
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();
}

bool ZRStatementPage::isStatementPage(const std::string &pageUrl, const std::string &h5BaseUrl)
{
    const QUrl page(QString::fromStdString(pageUrl), QUrl::TolerantMode);
    const QUrl base(QString::fromStdString(h5BaseUrl), QUrl::TolerantMode);
    if (!page.isRelative()
        && (page.scheme() != base.scheme() || page.authority(QUrl::FullyEncoded) != base.authority(QUrl::FullyEncoded)))
        return false;
    if (page.path(QUrl::FullyDecoded) != QLatin1String(kStatementPath))
        return false;
    // The route ends at its query: "/usStockMarket?from=1" is cut to "/usStockMarket" and
    // accepted, while "/usStockMarket/x" stays whole and is refused.
    const QString fragment = page.fragment(QUrl::FullyDecoded);
    return fragment.section(QLatin1Char('?'), 0, 0) == QLatin1String(kStatementRoute);
}

bool ZRStatementPage::statementPending(const ZRUserInfo &info)
{
    return (info.us.type == 5 || info.us.type == 8) && info.quotationTag == 0;
}

int32_t ZRStatementPage::effectiveUsLevel(const ZRUserInfo &info)
{
    return statementPending(info) ? kPendingLevel : info.us.type;
}

bool ZRStatementPage::quoteLevelsChanged(const ZRUserInfo &before, const ZRUserInfo &after)
{
    // The effective level catches what the raw types miss: with US type 5 on both sides, a
    // quotationTag going from 0 to 1 moves it from 4 to 5.
    return before.cn.type != after.cn.type || before.hk.type != after.hk.type || before.us.type != after.us.type
        || before.usOp.type != after.usOp.type || effectiveUsLevel(before) != effectiveUsLevel(after);
}
