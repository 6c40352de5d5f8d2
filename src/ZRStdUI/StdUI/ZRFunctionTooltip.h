#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

class ZRSvgWidget;

// The bubble that names the function of an icon-only control: one line in a
// rounded body with an arrow pointing at the control, above it or, without
// room there, below it, kept on the screen. Never takes focus or input; its
// owner hides it. Without a compositor the window is the body alone: square,
// no arrow and no shadow margin, which would reach the screen black.
class ZRSTDUI_EXPORT ZRFunctionTooltip : public QWidget
{
    Q_OBJECT
public:
    explicit ZRFunctionTooltip(QWidget *parent = nullptr);
    ~ZRFunctionTooltip() override;

    // Shows the bubble for a control given in global coordinates; an empty
    // text hides it.
    void showAbove(const QRect &controlRect, const QString &text);
    QRect bodyRect() const;
    QString text() const;
    bool isBelow() const;
    bool isTranslucent() const { return m_translucent; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QFont tooltipFont();
    void paintBody();
    void applyShadow();

    QString m_text;
    bool m_below = false;
    bool m_translucent = true;
    QWidget *m_canvas = nullptr;
    ZRSvgWidget *m_arrow = nullptr;
};
