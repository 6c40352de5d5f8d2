#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFont>
#include <QWidget>

class QPainter;

// The commission tag: a small gold rounded label beside an amount. The label
// paints the tag at its right edge, vertically centred; the preview view
// paints the same tag inside its own painting with zrPaintFeeTag.
class ZRUIKIT_EXPORT ZRFeeTagLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ZRFeeTagLabel(QWidget *parent = nullptr);
    ~ZRFeeTagLabel() override;

    // An equal text changes nothing (no relayout).
    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
};

// The tag's font: the base font at pixel size 11, normal weight.
ZRUIKIT_EXPORT QFont zrFeeTagFont(const QFont &base);
// The tag's width for a text: its advance in the tag font plus 6.
ZRUIKIT_EXPORT int zrFeeTagWidth(const QFont &base, const QString &text);
// Paints one tag filling rect (16 high by design), the text elided at the
// right; nothing without a painter, for an empty text or a rect 6 wide or less.
ZRUIKIT_EXPORT void zrPaintFeeTag(QPainter *painter, const QRect &rect, const QFont &base, const QString &text);
