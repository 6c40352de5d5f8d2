#pragma once
// The wealth products the platform's accounts hold and deal in, each code
// with its one name wherever it shows (orders, holdings, cash flow):
// product type 9 a structured note, 1 and 2 funds, 3 a money market fund,
// 4 private equity.
struct ZRTestWealthProduct
{
    int type;
    const char *code;
    const char *name;
    const char *currency;
};

inline constexpr ZRTestWealthProduct kZRTestWealthProducts[] = {
    {9, "SN20271217", "Equity Linked Note 2027", "HKD"},
    {1, "HK0000447943", "Global Bond Fund A", "USD"},
    {2, "LU1234567890", "Asia Bond Fund", "USD"},
    {3, "HK0000718251", "CNH Money Market Fund", "CNH"},
    {4, "PE-GROWTH-II", "Private Equity Growth II", "EUR"},
};
