#pragma once

#include "ZRQuote/Components/TplZRCodeFollowModule.h"

class ZRChartFrame;

extern template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRChartFrame>;

// The "quote.chart" card: the K-line and time-share chart of the followed security,
// filling the card. Its trade requests go to the host as message 518 with the
// chart's feedback context. Hidden, it unsubscribes like the other cards, so
// a chart out of sight costs no pushes.
class ZRQUOTE_EXPORT ZRKlineModule : public TplZRCodeFollowModule<ZRChartFrame>
{
public:
    explicit ZRKlineModule(const QString &code);
    ~ZRKlineModule() override;

    bool wantsStretch() override { return true; }

protected:
    ZRChartFrame *makeView(QWidget *parent) override;
};
