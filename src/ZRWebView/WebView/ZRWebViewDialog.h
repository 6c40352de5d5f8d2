#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class ZRButton;
class ZRIconButton;
class ZRLabel;
class ZRLineEdit;
class ZRWebViewWidget;

// A window of its own around one web view: a title row to drag it by with a
// close button, an optional navigation bar (back, forward, refresh and an
// address line) and the page. A page's request for a new page of its own
// origin opens another dialog; another site opens in the system browser.
// Closing it destroys it, and its page with it; a logout closes it (the page
// was the session's).
class ZRWEBVIEW_EXPORT ZRWebViewDialog : public QWidget
{
    Q_OBJECT
public:
    enum NavBarStyle {
        kNavBarDefault = 0, // navigation bar shown
        kNavBarNone = 1,    // navigation bar hidden
    };
    Q_ENUM(NavBarStyle)

    explicit ZRWebViewDialog(QWidget *parent = nullptr);
    ~ZRWebViewDialog() override;

    void openUrl(const QString &url);
    // The title row's text; a page's title request changes the row, not this.
    void setDialogTitle(const QString &title);
    QString dialogTitle() const { return m_dialogTitle; }
    void setNavBarStyle(NavBarStyle style);
    NavBarStyle navBarStyle() const { return m_navStyle; }
    void setKeepTopOnTop(bool onTop);
    void setModal(bool modal);
    void setWindowSize(int width, int height);
    ZRWebViewWidget *webWidget() const { return m_webView; }

Q_SIGNALS:
    void urlChanged(const QString &url);
    void titleChanged(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initUi();
    void connectWebSignals();
    void onUrlEdited();
    void updateNavButtons();
    void openNewPage(const QString &url, const QString &title);

    ZRWebViewWidget *m_webView = nullptr;
    ZRLabel *m_titleLabel = nullptr;
    ZRIconButton *m_closeButton = nullptr;
    ZRIconButton *m_backButton = nullptr;
    ZRIconButton *m_forwardButton = nullptr;
    ZRButton *m_refreshButton = nullptr;
    ZRLineEdit *m_urlEdit = nullptr;
    QWidget *m_navBar = nullptr;
    NavBarStyle m_navStyle = kNavBarDefault;
    QString m_dialogTitle;
    QString m_pageUrl;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
