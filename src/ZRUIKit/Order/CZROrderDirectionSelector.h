#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

// The buy/sell switch of the order ticket: two interlocking shapes, the
// selected one filled in its side's trend colour. It only reports a choice
// (mouse: left or right half; keys: Left, Right, Space toggles); the owner
// answers with setSellSelected.
class ZRUIKIT_EXPORT CZROrderDirectionSelector : public QWidget
{
    Q_OBJECT
public:
    explicit CZROrderDirectionSelector(QWidget *parent = nullptr);
    ~CZROrderDirectionSelector() override;

    void setSellSelected(bool sell);
    bool isSellSelected() const { return m_sellSelected; }
    void setLabels(const QString &buyLabel, const QString &sellLabel);
    QString buyLabel() const { return m_buyLabel; }
    QString sellLabel() const { return m_sellLabel; }
    // The colour token of each shape now.
    QString buyShapeToken() const { return m_buyShape.colorToken(); }
    QString sellShapeToken() const { return m_sellShape.colorToken(); }

Q_SIGNALS:
    void directionSelected(bool sell);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshIconColors();
    QString selectedLabel() const;

    QString m_buyLabel;
    QString m_sellLabel;
    bool m_sellSelected = false;
    ZRSvgIconRenderer m_buyShape;
    ZRSvgIconRenderer m_sellShape;
};
