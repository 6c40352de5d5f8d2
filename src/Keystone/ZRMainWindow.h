#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QWidget>

struct ZRFeedbackRequest;
class QStackedWidget;
class ZRKeystoneNotifications;
class ZRNavList;
class ZRTitleBar;
class ZRTitleSearch;
class ZRTradePage;
class ZRWindowBackdrop;

// The client's frameless main window: the painted backdrop behind
// everything, the title bar on top (it drags, maximises and restores the
// window), the navigation rail on the left and one page per rail entry.
// First placed at the normal rectangle of its screen (the minimum size is
// bounded by that screen); a restore that would fill (almost) the whole
// screen gets that rectangle instead. The pages: home (the platform's home
// page), quotes, trade. Feedback records become toasts; order notices and
// message pushes become cards of the notification area; the message badge
// counts both (feedback of the running login session only) until the
// messages are opened, and the title shows the message centre's unread total. The avatar shows the
// logged-in user's picture and follows the profile (the default icon while
// there is none); the search field searches the securities. While it lives,
// a language switch reaches every widget of the application as Qt's
// language-change event.
class KEYSTONE_EXPORT ZRMainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kNavExpandedWidth = 200;
    static constexpr int kNavCompactWidth = 80;
    // The rail's entries: home, quotes ("行情"), trade ("交易").
    static constexpr int kHomePageIndex = 0;
    static constexpr int kQuotePageIndex = 1;
    static constexpr int kTradePageIndex = 2;

    explicit ZRMainWindow(QWidget *parent = nullptr);
    ~ZRMainWindow() override;

    ZRTitleBar *titleBar() const { return m_titleBar; }
    ZRNavList *navList() const { return m_nav; }
    ZRWindowBackdrop *backdrop() const { return m_backdrop; }
    QStackedWidget *pages() const { return m_pages; }
    ZRTitleSearch *titleSearch() const { return m_search; }
    ZRKeystoneNotifications *notifications() const { return m_notifications; }
    ZRTradePage *tradePage() const { return m_tradePage; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Without a page: a placeholder naming the page.
    void addPage(const QString &icon, const QString &text, QWidget *page = nullptr);
    void setMaximized(bool maximized);
    void toggleNav();
    QRect availableRect() const;
    void refreshAvatar();
    void onFeedback(const ZRFeedbackRequest &record);

    ZRWindowBackdrop *m_backdrop = nullptr;
    ZRTitleBar *m_titleBar = nullptr;
    ZRNavList *m_nav = nullptr;
    QStackedWidget *m_pages = nullptr;
    ZRTitleSearch *m_search = nullptr;
    ZRKeystoneNotifications *m_notifications = nullptr;
    ZRTradePage *m_tradePage = nullptr;
    int m_unread = 0;
};
