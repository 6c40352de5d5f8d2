#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPointer>
#include <QWidget>

// A small pill with a short text (an unread count) that follows a target
// widget with its lower-left corner on the centre of an anchor rectangle,
// kept inside its parent. Shown while it has a text and the target is visible.
class ZRSTDUI_EXPORT ZRBadge : public QWidget
{
    Q_OBJECT
public:
    // A null target means the parent.
    explicit ZRBadge(QWidget *parent, QWidget *target = nullptr);
    ~ZRBadge() override;

    void setTarget(QWidget *target);
    // Null once the target was destroyed.
    QWidget *target() const;
    void setText(const QString &text);
    QString text() const;
    // In target coordinates; null means the target's whole rectangle.
    void setAnchorRect(const QRect &rect);
    QRect anchorRect() const;
    void syncToTarget();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QFont badgeFont();
    void reposition();

    QPointer<QWidget> m_target;
    QRect m_anchor;
    QString m_text;
    // The badge's own red with white figures in both skins: the pale warning
    // fill of the light skin and the dark one of the dark skin leave a
    // count unreadable in the anti colour, and white on the alert red falls
    // short of a readable contrast.
    ZRTokenColor m_background{QStringLiteral("ct-block-badge")};
    ZRTokenColor m_textColor{QStringLiteral("ct-text-reverse")};
};
