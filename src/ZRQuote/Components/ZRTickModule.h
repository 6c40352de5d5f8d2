#pragma once

#include "ZRQuote/Components/TplZRCodeFollowModule.h"

class ZRQuoteTickWidget;

extern template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRQuoteTickWidget>;

// The "quote.tick" card: the ticks and trade statistics of the followed
// security. A restore follows its code (the current one when it names none)
// at once.
class ZRQUOTE_EXPORT ZRTickModule : public TplZRCodeFollowModule<ZRQuoteTickWidget>
{
public:
    explicit ZRTickModule(const QString &code);
    ~ZRTickModule() override;

    void restoreState(const QJsonObject &state) override;
};
