/*
 * Instantiates the follow-card template for the chart and overrides makeView to forward the
 * chart's trade requests.
 */
#include "ZRQuote/Components/ZRKlineModule.h"

#include "ZRQuote/Components/TplZRCodeFollowModuleImpl.h"
#include "ZRQuote/ZRQuoteTradeRequest.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"

template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRChartFrame>;

ZRKlineModule::ZRKlineModule(const QString &code)
    : TplZRCodeFollowModule(code, "kline-module")
{
}

ZRKlineModule::~ZRKlineModule() = default;

ZRChartFrame *ZRKlineModule::makeView(QWidget *parent)
{
    auto *chart = new ZRChartFrame(parent);
    // The chart is both context and capture, so the handler ends with it and never touches the
    // module.
    QObject::connect(chart, &ZRChartFrame::tradeRequested, chart,
                     [chart](const QString &code) { zrPostTradeRequest(code, chart); });
    return chart;
}
