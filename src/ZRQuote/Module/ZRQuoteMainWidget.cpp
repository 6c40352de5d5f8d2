/*
 * Lays three linked cards side by side and puts a quote header into the chart card's title bar.
 * The header's subscription follows both the chart's code and the page's visibility. Its collapse
 * click comes back to the page, which hides or shows the detail column.
 */
#include "ZRQuote/Module/ZRQuoteMainWidget.h"

#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"

#include <QHBoxLayout>

// Members are initialised in declaration order, so m_header must stay declared after m_chartCard,
// whose title bar it is given.
ZRQuoteMainWidget::ZRQuoteMainWidget(QWidget *parent)
    : QWidget(parent)
    , m_watchListCard(zrCreateCardFrame(QStringLiteral("quote.watchlist"), kLinkGroup, this))
    , m_chartCard(zrCreateCardFrame(QStringLiteral("quote.chart"), kLinkGroup, this))
    , m_detailCard(zrCreateCardFrame(QStringLiteral("quote.detail"), kLinkGroup, this))
    , m_header(new ZRQuoteCardHeader(m_chartCard->titleBar()))
{
    setObjectName(QStringLiteral("quoteMainWidget"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kGap, kGap, kGap, kGap);
    layout->setSpacing(kGap);
    for (ZRCardFrame *card : {m_watchListCard, m_chartCard, m_detailCard})
        card->setClosable(false);

    // The header's quote feed runs while the page is shown, as the cards' do.
    connect(m_chartCard, &ZRCardFrame::codeChanged, m_header, [this](const QString &code) {
        // A change while hidden can be skipped, because showEvent subscribes to the card's current
        // code.
        if (isVisible())
            m_header->subscribe(code);
    });
    m_chartCard->setTitleBarContent(m_header, true);
    m_chartCard->setTitleBarSeparatorVisible(false);
    if (QWidget *titleBar = m_chartCard->titleBar())
        titleBar->unsetCursor();
    connect(m_header, &ZRQuoteCardHeader::collapseClicked, this, &ZRQuoteMainWidget::toggleDetail);
    m_watchListCard->setTitleBarVisible(false);
    m_detailCard->setTitleBarVisible(false);

    m_watchListCard->setFixedWidth(kWatchListWidth);
    m_detailCard->setFixedWidth(kDetailWidth);
    // Only the chart stretches: a page 1200 px wide leaves it 1200 - 344 - 390 - 4 * 8 = 434 px.
    layout->addWidget(m_watchListCard, 0);
    layout->addWidget(m_chartCard, 1);
    layout->addWidget(m_detailCard, 0);
}

ZRQuoteMainWidget::~ZRQuoteMainWidget() = default;

void ZRQuoteMainWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_header->subscribe(m_chartCard->currentCode());
}

void ZRQuoteMainWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_header->unsubscribe();
}

void ZRQuoteMainWidget::toggleDetail()
{
    // isHidden reads the column's own flag; isVisible would also be false whenever the page itself
    // is hidden.
    const bool collapse = !m_detailCard->isHidden();
    m_detailCard->setVisible(!collapse);
    m_header->setCollapsed(collapse);
}
