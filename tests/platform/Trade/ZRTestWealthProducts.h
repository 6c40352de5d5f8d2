#pragma once
// The wealth products the platform's accounts hold and deal in, each code
// with its one name in each language of the client's packs wherever it
// shows (orders, holdings, cash flow): product type 9 a structured note, 1
// and 2 funds, 3 a money market fund, 4 private equity. Rows carry the
// simplified Chinese name; the gateway answers each language with its own.
#include <QString>

#include <optional>

struct ZRTestWealthProduct
{
    int type;
    const char *code;
    const char *zhCn;
    const char *zhTc;
    const char *en;
    const char *currency;
};

inline constexpr ZRTestWealthProduct kZRTestWealthProducts[] = {
    {9, "SN20271217", "股票挂钩票据 2027", "股票掛鈎票據 2027", "Equity Linked Note 2027", "HKD"},
    {1, "HK0000447943", "环球债券基金 A", "環球債券基金 A", "Global Bond Fund A", "USD"},
    {2, "LU1234567890", "亚洲债券基金", "亞洲債券基金", "Asia Bond Fund", "USD"},
    {3, "HK0000718251", "人民币货币市场基金", "人民幣貨幣市場基金", "CNH Money Market Fund", "CNH"},
    {4, "PE-GROWTH-II", "私募股权成长基金 II", "私募股權成長基金 II", "Private Equity Growth II", "EUR"},
};

// The name of a wealth product, or of a structured note by its code
// ("SN" and its maturity, yyyyMMdd), in a language tag ("zhTc", "en";
// anything else simplified Chinese); none for another code.
std::optional<QString> zrTestWealthProductName(const QString &code, const QString &language);
