#pragma once

#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/OrderBook/ZRorderbookLevel.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QWidget>

class QPainter;
class QTimer;
class ZRorderbookDataProvider;

// The order book side panel of one security: bid levels left, ask levels
// right (a level's index badge or US venue, price and waiting volume) under
// the side titles, the two sides' shares of the book and the level count.
// Painted by hand. It shows itself only when the display rule allows it,
// with the rule's number of levels, evaluated again on every data update,
// profile refresh (message 21) and quote answer. A level whose volume
// changed flashes for 8 frames of 50 ms. Main thread only.
class ZRUIKIT_EXPORT ZROrderbookWidget : public QWidget
{
    Q_OBJECT
public:
    static const int kFlashTotalFrames = 8;

    explicit ZROrderbookWidget(QWidget *parent = nullptr);
    ~ZROrderbookWidget() override;

    // Follows a code. Another code than the one followed drops the levels
    // shown, so nothing of it stands under the new code; the shares hide
    // until the new code's first data.
    void subscribe(const QString &code);
    // Stops following; the ladder stays as it is.
    void unsubscribe();
    // From the provider: levels best price first, shares 0-1, the code's market.
    void setData(const QList<ZRorderbookLevel> &bids, const QList<ZRorderbookLevel> &asks, double bidRatio,
                 double askRatio, ZRMarketPrefix market);

    QString currentCode() const;
    int gearCount() const { return m_gears; }
    bool displayVisible() const { return m_displayVisible; }
    bool hasData() const { return m_hasData; }
    const QList<ZRorderbookLevel> &bids() const { return m_bids; }
    const QList<ZRorderbookLevel> &asks() const { return m_asks; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshDisplayRule();
    bool isUSNightSession() const;
    static bool computeVolumeChange(const QList<double> &previous, const QList<ZRorderbookLevel> &levels,
                                    QList<bool> &flags);
    void startFlash();
    void onFlashTick();
    QRect badgeRect() const;
    void drawHeader(QPainter &painter, const QRect &rect);
    void drawRatioBar(QPainter &painter, const QRect &rect);
    void drawSide(QPainter &painter, const QRect &rect, bool bid, const QList<ZRorderbookLevel> &levels);
    void drawSideUs(QPainter &painter, const QRect &rect, bool bid, const QList<ZRorderbookLevel> &levels);
    // Background, flash and index badge of row i of a side.
    void drawRowBase(QPainter &painter, const QRect &row, int index, bool bid, bool withBadge);
    int minimumPanelHeight() const;

    QList<bool> m_bidChanged;
    QList<bool> m_askChanged;
    QList<double> m_prevBidVolumes;
    QList<double> m_prevAskVolumes;
    QTimer *m_flashTimer = nullptr;
    int m_flashFrame = 0;
    QList<ZRorderbookLevel> m_bids;
    QList<ZRorderbookLevel> m_asks;
    double m_bidRatio = 0.5;
    double m_askRatio = 0.5;
    bool m_hasData = false;
    int m_gears = 0;
    bool m_displayVisible = false;
    ZRMarketPrefix m_market = kZRMarketUnknown;
    ZRMarketPrefix m_dataMarket = kZRMarketUnknown;
    ZRorderbookDataProvider *m_provider = nullptr;
};
