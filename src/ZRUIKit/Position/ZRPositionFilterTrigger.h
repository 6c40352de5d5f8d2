#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class ZRSvgWidget;

// The small drop-down button of a trade-list filter: a rounded box with its
// label right-aligned before a down arrow. The label takes the pale
// placeholder look while no value is chosen. A left release inside emits
// clicked; the owner opens the menu.
class ZRUIKIT_EXPORT ZRPositionFilterTrigger : public QWidget
{
    Q_OBJECT
public:
    explicit ZRPositionFilterTrigger(QWidget *parent = nullptr);
    ~ZRPositionFilterTrigger() override;

    // Also the accessible name; always relays out and repaints.
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setPlaceholder(bool placeholder);
    bool isPlaceholder() const { return m_placeholder; }

    // As wide as the text plus the padding and the arrow, 24 high.
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    bool m_placeholder = false;
    ZRSvgWidget *m_arrow = nullptr;
};
