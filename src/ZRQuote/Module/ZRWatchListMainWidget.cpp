/*
 * Places the watch-list card beside a fixed-width detail card and gives the first its settings for
 * this page through restoreState. Sizes and link group come from ZRQuoteMainWidget, so a change
 * there moves both pages.
 */
#include "ZRQuote/Module/ZRWatchListMainWidget.h"

#include "ZRQuote/Module/ZRQuoteMainWidget.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"

#include <QHBoxLayout>
#include <QJsonArray>

ZRWatchListMainWidget::ZRWatchListMainWidget(QWidget *parent)
    : QWidget(parent)
    , m_watchListCard(zrCreateCardFrame(QStringLiteral("quote.watchlist"), ZRQuoteMainWidget::kLinkGroup, this))
    , m_detailCard(zrCreateCardFrame(QStringLiteral("quote.detail"), ZRQuoteMainWidget::kLinkGroup, this))
{
    auto *layout = new QHBoxLayout(this);
    const int gap = ZRQuoteMainWidget::kGap;
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    for (ZRCardFrame *card : {m_watchListCard, m_detailCard}) {
        card->setClosable(false);
        card->setTitleBarVisible(false);
    }
    m_detailCard->setFixedWidth(ZRQuoteMainWidget::kDetailWidth);
    // The watch list takes what is left: 1200 - 390 - 3 * 8 = 786 px on a page 1200 px wide.
    layout->addWidget(m_watchListCard, 1);
    layout->addWidget(m_detailCard, 0);
    // The settings go one level down, under "state"; watchListCardState returns the inner object
    // alone.
    m_watchListCard->restoreState(QJsonObject{{QStringLiteral("state"), watchListCardState()}});
}

ZRWatchListMainWidget::~ZRWatchListMainWidget() = default;

// Built from constants only, so it can be called without a page. The keys and values are plain
// strings, and a misspelt one still compiles.
QJsonObject ZRWatchListMainWidget::watchListCardState()
{
    // An array keeps the order written here, whereas QJsonObject sorts its keys, so any order that
    // matters belongs in the array.
    const QJsonArray metrics = {
        QStringLiteral("changeValue"), QStringLiteral("volume"),        QStringLiteral("turnover"),
        QStringLiteral("changeYtd"),   QStringLiteral("amplitude"),     QStringLiteral("turnoverRate"),
        QStringLiteral("marketCap"),   QStringLiteral("floatMarketCap"), QStringLiteral("peStatic"),
        QStringLiteral("peTTM"),       QStringLiteral("pb"),            QStringLiteral("dividendYieldTTM"),
        QStringLiteral("change5d"),    QStringLiteral("change20d"),     QStringLiteral("volumeRatio"),
        QStringLiteral("bidAskRatio")};
    return QJsonObject{{QStringLiteral("configKey"), QStringLiteral("watchlist-page")},
                       {QStringLiteral("displayMode"), QStringLiteral("grid")},
                       {QStringLiteral("columnLayout"), QStringLiteral("split")},
                       {QStringLiteral("activation"), QStringLiteral("open")},
                       {QStringLiteral("changeStyle"), QStringLiteral("plain")},
                       {QStringLiteral("metrics"), metrics}};
}
