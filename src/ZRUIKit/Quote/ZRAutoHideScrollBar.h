#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractScrollArea;

// Keeps one scroll area's vertical bar out of the way: while nobody touches
// it the bar is named "zrScrollBarIdle", the application style sheet's hook
// for its idle look; hovering it, a vertical wheel turn over the area or a
// slider action wakes it for 800 ms. A child of its area; never consumes an
// event. Main thread only.
class ZRUIKIT_EXPORT ZRAutoHideScrollBar : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIdleDelayMs = 800;
    static constexpr const char *kIdleName = "zrScrollBarIdle";

    explicit ZRAutoHideScrollBar(QAbstractScrollArea *area);
    ~ZRAutoHideScrollBar() override;

    // Names the bar (or clears its name) and re-polishes it; nothing when
    // the bar already carries the wanted name.
    void setIdle(bool idle);
    // Awake now, idle again 800 ms after the last call.
    void reveal();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractScrollArea> m_area;
    QPointer<QObject> m_bar;
    QTimer m_idleTimer;
};
