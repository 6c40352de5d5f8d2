#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class ZRLabel;

// The small painted pieces of the order detail. Colours are resolved at
// paint time, so a skin change needs only a repaint.

// A gold tag ("refunded", "waived") 14 px high.
class ZRUIKIT_EXPORT ZROrderDetailTag : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderDetailTag(QWidget *parent = nullptr);
    void setText(const QString &text);
    ZRLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ZRLabel *m_label = nullptr;
};

// A 1 px separator inset 8 px on each side.
class ZRUIKIT_EXPORT ZROrderDetailDivider : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderDetailDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A rounded outline around a group of rows.
class ZRUIKIT_EXPORT ZROrderDetailGroupBox : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderDetailGroupBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
