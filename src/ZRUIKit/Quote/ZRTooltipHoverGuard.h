#pragma once

// Ends a tooltip whose leave event never came: while the tooltip is shown it
// polls the cursor every 100 ms and dismisses it once the cursor has left the
// anchor. It never shows or keeps a tooltip open.

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

class ZRUIKIT_EXPORT ZRTooltipHoverGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;

    ZRTooltipHoverGuard(const QString &tag, std::function<QWidget *()> anchorProvider,
                        std::function<void()> onDismiss, QObject *parent = nullptr);
    ~ZRTooltipHoverGuard() override;

    // Guards the tooltip from the current cursor position on.
    void watch(QObject *tooltip);
    bool isWatching() const { return m_pollTimer.isActive(); }

private:
    void poll();

    QString m_tag;
    std::function<QWidget *()> m_anchorProvider;
    std::function<void()> m_onDismiss;
    QTimer m_pollTimer;
    QPointer<QObject> m_tooltip;
    QPoint m_startCursor;
};
