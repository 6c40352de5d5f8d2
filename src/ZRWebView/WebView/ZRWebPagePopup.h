#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class ZRWebViewWidget;

// A platform page at phone size over the client's window. It follows the
// page's history and title and shows the pages the page opens in place
// (http and https only); the page may close it unless its latest business
// request failed. Answers the page's requests for the user's details.
class ZRWEBVIEW_EXPORT ZRWebPagePopup : public ZRPopup
{
    Q_OBJECT
public:
    explicit ZRWebPagePopup(QWidget *parent);
    ~ZRWebPagePopup() override;

    // Loads the address; an empty one changes nothing.
    void loadPage(const QString &url);
    QString currentUrl() const { return m_currentUrl; }
    ZRWebViewWidget *webView() const { return m_webView; }

    // The absolute http(s) address a page's target points to, resolved
    // against the current page; empty for anything else.
    QString resolveNavigationTarget(const QString &target) const;
    // The user's details as the user data service holds them; an empty
    // object without the service or when they are not an object.
    static QJsonObject userDetail();
    // userDetail, refreshed first when forced or when none is held.
    static void requestUserDetail(bool force, std::function<void(const QJsonObject &)> reply);

Q_SIGNALS:
    // The page asked to close the popup, and it closes.
    void closedByH5();

private:
    void navigateInPlace(const QString &url, const QString &title, bool hideTitleBar);
    void pageBack();
    void pageClose();

    ZRWebViewWidget *m_webView = nullptr;
    QString m_currentUrl;
};
