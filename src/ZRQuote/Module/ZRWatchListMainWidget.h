#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QJsonObject>
#include <QWidget>

class ZRCardFrame;

// The stand-alone watch-list page: the watch-list card beside a 390 px
// detail card, both in link group 1 so the detail follows the chosen security.
class ZRQUOTE_EXPORT ZRWatchListMainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWatchListMainWidget(QWidget *parent = nullptr);
    ~ZRWatchListMainWidget() override;

    ZRCardFrame *watchListCard() const { return m_watchListCard; }
    ZRCardFrame *detailCard() const { return m_detailCard; }

    // What the watch-list card is restored with.
    static QJsonObject watchListCardState();

private:
    ZRCardFrame *m_watchListCard;
    ZRCardFrame *m_detailCard;
};
