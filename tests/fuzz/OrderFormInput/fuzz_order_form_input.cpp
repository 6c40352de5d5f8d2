// The order form's typed numbers: the clean-up on focus-out takes any text,
// is idempotent and never changes a number's value; the price and quantity
// patterns rate any text without crashing, and what they accept is a
// non-negative decimal that survives the clean-up.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZROrderQuantity.h"
#include "ZRBizData/Order/ZRDecimal.h"

#include <QRegularExpressionValidator>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::unique_ptr<QRegularExpressionValidator>> makeOrderFormValidators()
{
    std::vector<std::unique_ptr<QRegularExpressionValidator>> validators;
    const auto add = [&](const std::string &pattern) {
        validators.push_back(std::make_unique<QRegularExpressionValidator>(
            QRegularExpression(QString::fromStdString(pattern))));
    };
    for (const char *market : {"hk", "us", "sh", ""})
        add(CZROrderInputRules::priceInputPattern(market));
    for (const auto &[digits, decimals] : {std::pair{8, 0}, std::pair{8, 5}, std::pair{0, 0}, std::pair{0, 3}})
        add(CZROrderInputRules::quantityInputPattern(digits, decimals));
    return validators;
}

bool plainNumberText(const QString &text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return points <= 1;
}

void checkNormalised(const std::string &text)
{
    const std::string once = CZROrderQuantity::normalizeInputNumber(text);
    ZR_FUZZ_CHECK(CZROrderQuantity::normalizeInputNumber(once) == once);
    ZR_FUZZ_CHECK(once.size() <= text.size() + 1);
    const ZRDecimal before = ZRDecimal::parse(text);
    if (once == text || !before.valid)
        return;
    // Only plain numbers are rewritten, and they keep their value.
    const ZRDecimal after = ZRDecimal::parse(once);
    ZR_FUZZ_CHECK(after.valid);
    const std::optional<int> order = ZRDecimal::compare(before, after);
    ZR_FUZZ_CHECK(!order || *order == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto validators = makeOrderFormValidators();
    const std::string text(reinterpret_cast<const char *>(data), size);
    checkNormalised(text);

    const QString typed = QString::fromUtf8(text.data(), qsizetype(text.size()));
    checkNormalised(typed.toStdString());
    for (const auto &validator : validators) {
        QString copy = typed;
        int position = int(copy.size());
        if (validator->validate(copy, position) != QValidator::Acceptable)
            continue;
        ZR_FUZZ_CHECK(plainNumberText(copy));
        const std::string accepted = copy.toStdString();
        ZR_FUZZ_CHECK(plainNumberText(QString::fromStdString(CZROrderQuantity::normalizeInputNumber(accepted))));
    }
    return 0;
}
