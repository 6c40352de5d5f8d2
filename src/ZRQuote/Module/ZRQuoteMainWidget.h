#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QWidget>

class ZRCardFrame;
class ZRQuoteCardHeader;

// The quote page: the watch list (344 px), the chart of the chosen security
// (taking the rest) and its detail column (390 px), all in link group 1 so
// the chart, its header and the detail follow the row the user picks. The
// chart header's collapse button hides and brings back the detail column.
class ZRQUOTE_EXPORT ZRQuoteMainWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWatchListWidth = 344;
    static constexpr int kDetailWidth = 390;
    // The margins and the gaps between the columns; the pages' link group.
    static constexpr int kGap = 8;
    static constexpr int kLinkGroup = 1;

    explicit ZRQuoteMainWidget(QWidget *parent = nullptr);
    ~ZRQuoteMainWidget() override;

    ZRCardFrame *watchListCard() const { return m_watchListCard; }
    ZRCardFrame *chartCard() const { return m_chartCard; }
    ZRCardFrame *detailCard() const { return m_detailCard; }
    ZRQuoteCardHeader *chartHeader() const { return m_header; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void toggleDetail();

    ZRCardFrame *m_watchListCard;
    ZRCardFrame *m_chartCard;
    ZRCardFrame *m_detailCard;
    ZRQuoteCardHeader *m_header;
};
