// The statement-page test of a closed page's URL against the web pages' base
// URL. Input: the base URL on the first line, the page URL after it. A page
// taken is the agreement page with the US statement route, and an absolute
// one lies on the base's scheme and authority.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Module/ZRStatementPage.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = zrfuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const std::string base = (newline < 0 ? QByteArray() : input.left(newline)).toStdString();
    const std::string page = (newline < 0 ? input : input.mid(newline + 1)).toStdString();
    if (ZRStatementPage::isStatementPage(page, base)) {
        const QUrl url(QString::fromStdString(page), QUrl::TolerantMode);
        ZR_FUZZ_CHECK(url.path(QUrl::FullyDecoded) == QLatin1String("/pages/agreement.html"));
        ZR_FUZZ_CHECK(url.fragment(QUrl::FullyDecoded).startsWith(QLatin1String("/usStockMarket")));
        if (!url.isRelative()) {
            const QUrl baseUrl(QString::fromStdString(base), QUrl::TolerantMode);
            ZR_FUZZ_CHECK(url.scheme() == baseUrl.scheme());
            ZR_FUZZ_CHECK(url.host() == baseUrl.host() && url.port() == baseUrl.port());
        }
    }
    // No key without a user or a session; otherwise a lower-case SHA-256 in hex.
    const std::string key = ZRStatementPage::openKey(int64_t(size), page, base, page);
    if (size == 0 || page.empty()) {
        ZR_FUZZ_CHECK(key.empty());
    } else {
        ZR_FUZZ_CHECK(key.size() == 64);
        ZR_FUZZ_CHECK(key.find_first_not_of("0123456789abcdef") == std::string::npos);
    }
    return 0;
}
