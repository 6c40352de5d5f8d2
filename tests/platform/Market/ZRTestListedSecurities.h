#pragma once
// The securities the platform quotes: code, names in the three languages of
// the client's packs ("zhCn", "zhTc", "en"), classification and trading
// labels. Every security a demo account holds or trades is among them, so
// each has a quote.
#include <QString>
#include <QStringList>

struct ZRTestListedSecurity
{
    const char *code;
    const char *zhCn;
    const char *zhTc;
    const char *en;
    int type3;            // the classification's third level ("third"): 10xxx stocks, 2xxxx funds, 6xxxx indexes
    int lot;              // shares in a board lot (0: not traded, an index)
    bool overnight;       // US overnight trading, through every channel
    bool fractional;      // US fractional shares, through every channel
    bool delayed = false; // a delayed quote: never pushed, only fetched
};

class ZRTestListedSecurities
{
public:
    static QStringList codes();
    static const ZRTestListedSecurity *find(const QString &code);
    // The name in a language tag ("zhTc", "en"; anything else simplified
    // Chinese); the code for a security not listed.
    static QString name(const QString &code, const QString &language);
};
