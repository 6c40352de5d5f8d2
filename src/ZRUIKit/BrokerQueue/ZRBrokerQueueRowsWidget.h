#pragma once

#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowItem.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QWidget>

class QPainter;

// The scrolled part of the broker queue panel: the bid rows left, the ask
// rows right, 32 pixels each, as many as the longer side; a shorter side
// shows tinted empty rows. A broker slot reads its id and, after it, the
// broker's name in the current language, elided to the room left.
class ZRUIKIT_EXPORT ZRBrokerQueueRowsWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;

    explicit ZRBrokerQueueRowsWidget(QWidget *parent = nullptr);
    ~ZRBrokerQueueRowsWidget() override;

    void setRows(const QList<ZRBrokerQueueRowItem> &bid, const QList<ZRBrokerQueueRowItem> &ask);
    const QList<ZRBrokerQueueRowItem> &bidRows() const { return m_bid; }
    const QList<ZRBrokerQueueRowItem> &askRows() const { return m_ask; }
    // The longer side's row count.
    int rowCount() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Rows first to end (exclusive) of one side.
    void paintSide(QPainter &painter, int left, int columnWidth, bool bid, const QList<ZRBrokerQueueRowItem> &rows,
                   int first, int end);

    QList<ZRBrokerQueueRowItem> m_bid;
    QList<ZRBrokerQueueRowItem> m_ask;
};
