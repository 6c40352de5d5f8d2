#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPointer>
#include <QScrollBar>

class QAbstractScrollArea;
class QTimer;

// The slim scroll bar: invisible while idle, shown as soon as the content
// scrolls or the user touches it, idle again 1200 ms after the last activity
// unless the mouse is over it or its handle is held. It watches the scroll
// area it belongs to for keys and wheel turns along its axis. Its look comes
// from the application style sheet.
class ZRSTDUI_EXPORT ZRScrollBar : public QScrollBar
{
    Q_OBJECT
    Q_PROPERTY(bool autoHide READ autoHide WRITE setAutoHide)
public:
    static constexpr int kIdleTimeoutMs = 1200;

    explicit ZRScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ZRScrollBar() override;

    // Shows the bar and restarts the idle countdown (not while held or hovered).
    void reveal();
    void setAutoHide(bool autoHide);
    bool autoHide() const;
    void setBanVisible(bool ban);
    bool isBanVisible() const;
    void itemviewChangeSingleStep(int step);
    // True while the bar paints nothing.
    bool isIdle() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool hasRange() const;
    void setIdle(bool idle);
    void attachOwner();
    bool wheelDrivesThisAxis(const QWheelEvent *event) const;

    bool m_autoHide = true;
    bool m_banVisible = false;
    bool m_idle = true;
    bool m_sliderPressed = false;
    bool m_hovered = false;
    QTimer *m_idleTimer = nullptr;
    QPointer<QAbstractScrollArea> m_owner;
};
