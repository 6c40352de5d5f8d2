#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>
#include <QPointer>

class QStackedWidget;
class QWidget;

// Fills the window's quote page with the quote plug-in's watch-list page,
// and with a fresh one after each logout, so the next user never sees the
// last one's list. Without the plug-in the page keeps its placeholder.
class KEYSTONE_EXPORT ZRKeystoneQuotePage : public QObject
{
    Q_OBJECT
public:
    ZRKeystoneQuotePage(QStackedWidget *pages, int index);
    ~ZRKeystoneQuotePage() override;

    // The plug-in's page now shown, null without the plug-in.
    QWidget *page() const { return m_page; }

private:
    void place();

    QStackedWidget *m_pages;
    int m_index;
    QPointer<QWidget> m_page;
};
