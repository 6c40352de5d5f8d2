#pragma once

// Shows a security name in full above its label when the label cuts it off
// and the mouse has rested on it for 300 ms.

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class ZRFunctionTooltip;
class ZRLabel;
class ZRTooltipHoverGuard;

class ZRUIKIT_EXPORT ZRElidedNameTooltip : public QObject
{
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = 300;

    ZRElidedNameTooltip(ZRLabel *label, const QString &tooltipObjectName, QObject *parent = nullptr);
    ~ZRElidedNameTooltip() override;

    // The tooltip while it exists (created on first show).
    ZRFunctionTooltip *tooltip() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool isElided() const;
    void showTooltip();
    void hideTooltip();

    QPointer<ZRLabel> m_label;
    // The same label as a plain object: the event filter compares with it
    // while the label is being destroyed and is no longer a ZRLabel.
    QPointer<QObject> m_watched;
    bool m_hovering = false;
    QPointer<ZRFunctionTooltip> m_tooltip;
    QString m_tooltipObjectName;
    QTimer *m_showTimer = nullptr;
    ZRTooltipHoverGuard *m_guard = nullptr;
};
