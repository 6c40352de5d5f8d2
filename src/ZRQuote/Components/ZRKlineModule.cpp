#include "ZRQuote/Components/ZRKlineModule.h"

#include "ZRQuote/ZRQuoteTradeRequest.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"

ZRKlineModule::ZRKlineModule(const QString &code)
    : TplZRCodeFollowModule(code, "kline-module")
{
}

ZRKlineModule::~ZRKlineModule() = default;

ZRChartFrame *ZRKlineModule::makeView(QWidget *parent)
{
    auto *chart = new ZRChartFrame(parent);
    QObject::connect(chart, &ZRChartFrame::tradeRequested, chart,
                     [chart](const QString &code) { zrPostTradeRequest(code, chart); });
    return chart;
}
