#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QAbstractButton>

// The order ticket's submit button: a rounded block in the trend colour of
// the order's side (up for a buy, down for a sell, so it follows the user's
// red-up or green-up scheme), greyed while disabled, with a centred caption
// in the side's text colour.
// Repaints by itself when the trend scheme changes.
class ZRUIKIT_EXPORT CZROrderActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CZROrderActionButton(QWidget *parent = nullptr);
    ~CZROrderActionButton() override;

    void setSellMode(bool sell);
    bool sellMode() const { return m_sellMode; }
    // The colour token the fill is painted with now.
    QString fillToken() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_sellMode = false;
};
