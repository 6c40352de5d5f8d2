#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

// A passive one-line hint bubble with a small tail under its bottom-left
// corner; the owner places it with the help of bubbleRect.
class ZRSTDUI_EXPORT ZRTooltipBubble : public QWidget
{
    Q_OBJECT
public:
    enum Variant {
        kBulletin = 0,
        kGuide = 1,
    };
    Q_ENUM(Variant)

    explicit ZRTooltipBubble(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setVariant(Variant variant);
    Variant variant() const { return m_variant; }

    QRect bubbleRect() const;
    QRect tailRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int bodyWidth() const;
    QFont textFont() const;
    QColor bodyColor() const;
    QColor textColor() const;

    QString m_text;
    Variant m_variant = kBulletin;
    // Measured once per text and font: hosts place the bubble on every keystroke.
    mutable int m_bodyWidth = -1;
};
