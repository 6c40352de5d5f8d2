#pragma once

#include "ZRStdUI/StdUI/ZRWindowDragger.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class ZRAvatarButton;
class ZRIconButton;
class ZRLabel;
class ZRSearchEdit;
class ZRSvgWidget;

// The title bar of the frameless main window: the sidebar collapse button,
// the security search, a right-hand cluster (business entry, messages with
// an unread badge, avatar), the window buttons and a centred logo with a
// panel text. Drags the window and maximises or restores it on a double
// click; the maximised state is what the host tells it, not watched.
class ZRSTDUI_EXPORT ZRTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit ZRTitleBar(QWidget *parent = nullptr);
    ~ZRTitleBar() override;

    // When set, maximise and restore requests go to the callback (true:
    // maximise) and the bar touches neither the window nor its state.
    void setMaximizeRequestCallback(std::function<void(bool)> callback);
    void setCollapseRequestCallback(std::function<void()> callback);

    void setMaximizedState(bool maximized);
    bool isMaximizedState() const;
    void setNavExpanded(bool expanded);
    bool isNavExpanded() const;
    void setCollapseButtonVisible(bool visible);
    bool isCollapseButtonVisible() const;
    void setSystemButtonsVisible(bool visible);
    // Also makes the background visible.
    void setBackgroundToken(const QString &token);
    QString backgroundToken() const;
    void setBackgroundVisible(bool visible);
    bool isBackgroundVisible() const;
    void setPanelText(const QString &text);
    QString panelText() const;
    // Negative counts are 0; from 100 on the badge reads "99+".
    void setMessageBadge(int count);
    int messageBadge() const;
    // The previous entry is deleted later.
    void setBusinessEntry(QWidget *widget);
    QWidget *businessEntry() const;
    void addRightWidget(QWidget *widget);

    ZRSearchEdit *searchEdit() const { return m_search; }
    ZRAvatarButton *avatarButton() const { return m_avatar; }
    ZRIconButton *messageButton() const { return m_messageButton; }
    ZRIconButton *maximizeButton() const { return m_maxButton; }
    ZRIconButton *collapseButton() const { return m_collapseButton; }
    QWidget *centerPanel() const { return m_centerPanel; }
    ZRSvgWidget *logo() const { return m_logo; }

Q_SIGNALS:
    void messageEntryClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void requestMaximizeToggle();
    void applyNavState();
    void applyMargins();
    void centerPanelGeometry();
    bool isCenterPart(QObject *watched) const;
    bool isWindowButton(QObject *watched) const;

    QHBoxLayout *m_layout = nullptr;
    QWidget *m_systemZone = nullptr;
    QWidget *m_leftGap = nullptr;
    QWidget *m_leftCluster = nullptr;
    ZRIconButton *m_collapseButton = nullptr;
    ZRSearchEdit *m_search = nullptr;
    QWidget *m_rightInfo = nullptr;
    QHBoxLayout *m_rightLayout = nullptr;
    ZRIconButton *m_messageButton = nullptr;
    ZRAvatarButton *m_avatar = nullptr;
    QWidget *m_systemGap = nullptr;
    ZRIconButton *m_minButton = nullptr;
    ZRIconButton *m_maxButton = nullptr;
    ZRIconButton *m_closeButton = nullptr;
    QWidget *m_centerPanel = nullptr;
    ZRSvgWidget *m_logo = nullptr;
    ZRLabel *m_panelText = nullptr;

    std::function<void(bool)> m_maximizeRequest;
    std::function<void()> m_collapseRequest;
    ZRTokenColor m_background{QStringLiteral("ct-block-titlebar")};
    ZRTokenColor m_hover{QStringLiteral("ct-block-hover")};
    bool m_backgroundVisible = false;
    bool m_navExpanded = true;
    bool m_systemButtonsVisible = true;
    bool m_maximized = false;
    int m_messageBadge = 0;
    QWidget *m_hoveredButton = nullptr;
    QPointer<QWidget> m_businessEntry;
    ZRWindowDragger m_drag;
};
