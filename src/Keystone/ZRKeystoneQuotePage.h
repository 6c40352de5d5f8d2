#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>
#include <QPointer>

class QStackedWidget;
class QWidget;

// Fills the window's quote page with the quote plug-in's quote page when it
// is first shown or a security is opened elsewhere (message 11, which goes to
// the page's link group 1); once placed, asks again after each logout and
// login, so the next user never sees the last one's list. Without the
// plug-in the page keeps its placeholder.
class KEYSTONE_EXPORT ZRKeystoneQuotePage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLinkGroup = 1;

    ZRKeystoneQuotePage(QStackedWidget *pages, int index);
    ~ZRKeystoneQuotePage() override;

    // The plug-in's page now shown, null without the plug-in.
    QWidget *page() const { return m_page; }
    // Whether a shown quote page has its quotes painted: a watch list with
    // rows, a chart that pictures bars or minutes and, where there is a brief
    // card, its price.
    static bool showsQuotes(const QWidget *page);

private:
    void place();
    void applyCode(const QString &code);

    QStackedWidget *m_pages;
    int m_index;
    QPointer<QWidget> m_page;
};
