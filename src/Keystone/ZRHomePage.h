#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QPointer>
#include <QWidget>

class ZREmptyState;

// The main window's home page: the platform's home page (an H5 page) in the
// web-view module's page view, reached through the plug-in center so that
// the host never links the web engine. Without the module, or with its
// engine off, an empty state stands in. The view is asked for once the page
// has first painted: starting the engine would keep the window's first
// frame waiting. Without a module that offers views the stand-in is built
// at once.
class KEYSTONE_EXPORT ZRHomePage : public QWidget
{
    Q_OBJECT
public:
    // The platform's home page, under the H5 base.
    static constexpr char kHomePath[] = "/h5/home/";

    explicit ZRHomePage(QWidget *parent = nullptr);
    ~ZRHomePage() override;

    // The module's view, null without one or before the page first painted.
    QWidget *pageView() const { return m_view; }
    // The view's page finished loading.
    bool isPageLoaded() const;
    // Loads the page again (nothing without a view).
    void reloadPage();
    // The stand-in without a view; null before the page first painted when a
    // module offers views.
    ZREmptyState *emptyState() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeView();
    void placeEmptyState();

    QPointer<QWidget> m_view;
    ZREmptyState *m_empty = nullptr;
    bool m_viewAsked = false;
};
