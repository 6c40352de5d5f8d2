#pragma once
// Why the trade gateway refuses an order write, in the three languages of
// the client's packs: the gateway answers each request in the language its
// "X-lang" names, as the market API does (ZRTestLanguage.h).
#include <QString>

struct ZRTestRefusal
{
    QString zhCn;
    QString zhTc;
    QString en;

    // Texts with the same places (%1, %2, ...) in each language.
    static ZRTestRefusal of(const char *zhCn, const char *zhTc, const char *en);
    // Each text with its places filled in one pass (so a value never fills a place of its own).
    template <typename... Texts>
    ZRTestRefusal arg(const Texts &...values) const
    {
        return {zhCn.arg(values...), zhTc.arg(values...), en.arg(values...)};
    }

    bool isEmpty() const { return en.isEmpty(); }
    // The text in a language tag ("zhTc", "en"; anything else simplified Chinese).
    QString in(const QString &language) const;
};
