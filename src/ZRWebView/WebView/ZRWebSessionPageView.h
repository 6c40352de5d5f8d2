#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QWidget>

#include <cstdint>

class ZRWebViewWidget;

// One platform page placed in a host's widget, following the login: the
// address loads once the session's cookies are set, again after every
// login, and a logout empties the view so that nothing of the last user
// stays. A cookie answer of an earlier load (a logout or newer login came
// first) is dropped. Main thread only.
class ZRWEBVIEW_EXPORT ZRWebSessionPageView : public QWidget
{
    Q_OBJECT
    // The address's load ended; false again while a new load runs or after clear.
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
public:
    // The address as the engine loads it (already resolved).
    ZRWebSessionPageView(const QString &address, QWidget *parent = nullptr);
    ~ZRWebSessionPageView() override;

    QString address() const { return m_address; }
    ZRWebViewWidget *webView() const { return m_view; }

    // Sets the cookies, then loads the address; not loaded until it ends.
    Q_INVOKABLE void load();
    // Drops a load still waiting for its cookies and shows an empty page.
    void clear();
    bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loadedChanged(bool loaded);

private:
    void setLoaded(bool loaded);

    QString m_address;
    ZRWebViewWidget *m_view = nullptr;
    uint64_t m_generation = 0;
    bool m_loaded = false;
    // The address (not the empty page) is what the view was last told to load.
    bool m_addressRequested = false;
};
