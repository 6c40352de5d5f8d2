#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QShortcut;
class QVBoxLayout;
class ZRIconButton;
class ZRLabel;

enum EnZRDrawerMode {
    kDrawerInline = 0,  // a column of the drawer width beside the page
    kDrawerOverlay = 1, // spans the page; the panel is the right-hand strip
};

// A side panel with a header (title, close button) and a content area,
// inline beside a page or over it with an optional scrim. It never shows or
// hides itself: every change of its opened state goes to one callback (the
// module host's).
class ZRSTDUI_EXPORT ZRDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit ZRDrawer(QWidget *parent = nullptr);
    ~ZRDrawer() override;

    void setOpened(bool opened);
    void expand();
    void collapse();
    bool isOpened() const;
    void setMode(EnZRDrawerMode mode);
    EnZRDrawerMode mode() const;
    // Values of 0 or less are ignored.
    void setDrawerWidth(int width);
    int drawerWidth() const;
    void setScrimVisible(bool visible);
    bool isScrimVisible() const;
    // Empty returns to "ct-special-drawer-bg"; an undefined token falls back to it.
    void setBackgroundColorToken(const QString &token);
    QString backgroundColorToken() const;
    // The previous content is deleted later.
    void setContent(QWidget *content);
    QWidget *content() const;
    QWidget *contentArea() const;
    void setTitle(const QString &title);
    void setHeaderVisible(bool visible);
    void setOpenedChangedCallback(std::function<void(bool)> callback);
    // Overlay mode: moves header and content into the right-hand strip.
    void syncPanelGeometry();
    QRect panelRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void applyWidthConstraint();
    int panelLeft() const;
    void notify();
    void syncEscape();

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_contentArea = nullptr;
    ZRLabel *m_title = nullptr;
    ZRIconButton *m_closeButton = nullptr;
    QPointer<QWidget> m_content;
    QShortcut *m_escape = nullptr;
    ZRTokenColor m_background;
    ZRTokenColor m_scrim;
    QString m_backgroundToken;
    int m_drawerWidth = 320;
    EnZRDrawerMode m_mode = kDrawerInline;
    bool m_opened = false;
    bool m_scrimVisible = false;
    std::function<void(bool)> m_openedChanged;
};
