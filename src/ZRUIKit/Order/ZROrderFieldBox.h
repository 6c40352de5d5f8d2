#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

// One rounded field of the order form: an outline (greyed and filled while
// disabled), a shaded strip under its trailing button cells, and an optional
// click handler that a left release inside the enabled box runs.
class ZRUIKIT_EXPORT ZROrderFieldBox : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderFieldBox(QWidget *parent = nullptr);
    ~ZROrderFieldBox() override;

    void setClickHandler(std::function<void()> handler);
    // The width of the button cells at the right end.
    void setTrailingWidth(int width);
    int trailingWidth() const { return m_trailingWidth; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap frameFor(const QColor &border, const QColor &fill, const QColor &trailing) const;

    std::function<void()> m_clickHandler;
    int m_trailingWidth = 0;
    // The antialiased frame is drawn once per size, state and colours: the
    // form repaints on every quote.
    mutable QPixmap m_frame;
    mutable quint64 m_frameKey = 0;
};
