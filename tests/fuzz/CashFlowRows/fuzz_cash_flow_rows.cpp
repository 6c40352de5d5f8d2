// Cash movements of any shape through the cash-flow filters, the list's cell
// texts and the detail's values: nothing crashes, the row test is the
// conjunction of its single filters, and every text is a "--" or a value of
// the promised form.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZRCashFlow.h"
#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// {"filters": {...}, "rows": [...]}, or one row, or an array of rows.
ZRCashFlowFilters cashFlowFuzzFilters(const QJsonObject &o)
{
    ZRCashFlowFilters f;
    f.currency = o.value("currency").toString();
    f.direction = o.value("direction").toInt();
    f.flowType = o.value("flowType").toInt();
    // Without the key the struct's own default date stays; a key with an unreadable date replaces
    // it with a null QDate.
    if (o.contains("fromDate"))
        f.fromDate = QDate::fromString(o.value("fromDate").toString(), Qt::ISODate);
    if (o.contains("toDate"))
        f.toDate = QDate::fromString(o.value("toDate").toString(), Qt::ISODate);
    f.keyword = o.value("keyword").toString();
    return f;
}

// The filter with only one of its fields set.
QList<ZRCashFlowFilters> cashFlowFuzzSingles(const ZRCashFlowFilters &f)
{
    ZRCashFlowFilters none;
    // Clears any default start date, which would otherwise narrow the singles meant to test
    // another field.
    none.fromDate = QDate();
    // Five entries for six fields, since both dates form one range and share the last. A new
    // filter field needs an entry of its own, or the conjunction no longer equals the full test.
    QList<ZRCashFlowFilters> singles(5, none);
    singles[0].currency = f.currency;
    singles[1].direction = f.direction;
    singles[2].flowType = f.flowType;
    singles[3].keyword = f.keyword;
    singles[4].fromDate = f.fromDate;
    singles[4].toDate = f.toDate;
    return singles;
}

void checkCashFlowRow(const ZRCashFlowItem &row, const ZRCashFlowFilters &filters)
{
    // If the currency fits but the keyword does not, all ends false, and both the function and the
    // prepared row test must then refuse the row.
    bool all = true;
    for (const ZRCashFlowFilters &single : cashFlowFuzzSingles(filters))
        all = all && zrCashFlowRowMatches(row, single);
    ZR_FUZZ_CHECK(zrCashFlowRowMatches(row, filters) == all);
    ZR_FUZZ_CHECK(ZRCashFlowRowTest(filters).matches(row) == all);
    ZR_FUZZ_CHECK(zrCashFlowKeywordMatches(row, QString()));

    // "+1,234.50 USD" fits, while "1234.50" does not, as a comma must follow at most three leading
    // digits. The optional suffix is set off by a space and neither starts nor ends with one; the
    // dot option lets it hold line breaks, since the currency is free text.
    static const QRegularExpression amountForm(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})*\\.\\d\\d( \\S(.*\\S)?)?$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString amount = zrCashFlowAmountText(row);
    ZR_FUZZ_CHECK(amount == QLatin1String("--") || amountForm.match(amount).hasMatch());
    const QString time = zrCashFlowTimeText(row.tradeDate);
    // Apart from the "--" placeholder no hyphen may appear, so a raw date such as 2024-01-05 would
    // fail.
    ZR_FUZZ_CHECK(time == QLatin1String("--")
                  || (!time.isEmpty() && !time.contains(QLatin1Char('-')) && time == time.trimmed()));
    const QString name = zrCashFlowNameText(row);
    ZR_FUZZ_CHECK(!name.isEmpty() && name == name.trimmed());
    // Runs from one before the first column to one past the last, so indexes out of range are
    // tried too. The value map and the text must be empty for the same columns.
    for (int column = -1; column <= kZRCashFlowColumnCount; ++column) {
        const QVariantMap cell = zrCashFlowCellValue(row, column);
        ZR_FUZZ_CHECK(cell.isEmpty() == zrCashFlowCellText(row, column).isEmpty());
    }

    const ZRCashFlowDetailValues detail = zrCashFlowDetailValues(row);
    for (const QString &value : {detail.title, detail.amountLabel, detail.amount, detail.businessType,
                                 detail.currency, detail.serialNumber, detail.time, detail.remark})
        ZR_FUZZ_CHECK(!value.isEmpty());
    // The detail must show the very strings of the list, so a change to the format of one has to
    // reach the other.
    ZR_FUZZ_CHECK(detail.amount == amount && detail.title == name && detail.time == time);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    // For an array this is an empty object, so its rows run against filters with nothing set but
    // the defaults.
    const QJsonObject object = document.object();
    const ZRCashFlowFilters filters = cashFlowFuzzFilters(object.value("filters").toObject());
    QJsonArray rows = document.isArray() ? document.array() : object.value("rows").toArray();
    // An object without "rows" is itself the row, and it may still carry "filters" beside its own
    // fields.
    if (document.isObject() && !object.contains("rows"))
        rows.append(object);
    // Elements that are not objects turn into empty ones, so a row with no fields at all goes
    // through each check.
    for (const QJsonValue &value : std::as_const(rows))
        checkCashFlowRow(zrReadCashFlowItem(value.toObject()), filters);
    return 0;
}
