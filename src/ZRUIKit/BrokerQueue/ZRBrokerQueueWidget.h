#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class QPainter;
class ZRBrokerQueueDataProvider;
class ZRBrokerQueueRowsWidget;
class ZROverlayScrollArea;
struct ZRBrokerQueue;

// The broker queue side panel of one Hong Kong security: the brokers queued
// on the bid side left and on the ask side right, with spread markers
// between price levels, at most 40 rows a side, ten visible before the rows
// scroll. It shows itself only when the display rule allows it (a Hong Kong
// code of a class other than an index, quote permission 2 or 3), evaluated
// again on every data update, profile refresh (message 21) and quote answer;
// without data a shown panel keeps ten rows' height. Main thread only.
class ZRUIKIT_EXPORT ZRBrokerQueueWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowLimit = 40;

    explicit ZRBrokerQueueWidget(QWidget *parent = nullptr);
    ~ZRBrokerQueueWidget() override;

    // Clears the rows and follows the code; the cached queue of a code
    // already followed shows again at once.
    void subscribe(const QString &code);
    // Stops following; the last rows stay on screen.
    void unsubscribe();
    // From the provider.
    void setBrokerQueue(const ZRBrokerQueue &queue);
    void clear();

    QString currentCode() const;
    bool displayVisible() const { return m_displayVisible; }
    bool hasData() const { return m_hasData; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshDisplayRule();
    void syncRowsGeometry();
    int panelHeight() const;
    int visibleRowCount() const;
    QRect badgeRect() const;
    void drawHeader(QPainter &painter, const QRect &rect);
    void drawSideBar(QPainter &painter, const QRect &rect);
    void repaintAll();

    bool m_hasData = false;
    bool m_displayVisible = false;
    int m_market = 0;
    ZROverlayScrollArea *m_scrollArea = nullptr;
    ZRBrokerQueueRowsWidget *m_rows = nullptr;
    ZRBrokerQueueDataProvider *m_provider = nullptr;
};
