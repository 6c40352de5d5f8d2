#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

class QStackedWidget;
class ZRTabBar;

// A tab bar above a stack of pages, one page per tab. The stack always shows
// the page of the bar's current tab: after a removal (the bar keeps its
// current index number, so the current tab may change) and after a tab moved
// (its page moves with it). Closing or removing a tab deletes its page later.
// The widget owns the bar's current-changed, close-requested and tab-moved
// callbacks; the owner sets the others through tabBar().
class ZRSTDUI_EXPORT ZRTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZRTabWidget(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QString &text);
    int addTab(QWidget *page, const QString &text, bool closeable);
    int insertTab(int index, QWidget *page, const QString &text);
    void removeTab(int index);

    int count() const;
    int currentIndex() const;
    QWidget *currentWidget() const;
    QWidget *widget(int index) const;
    ZRTabBar *tabBar() const;

    void setCurrentIndex(int index);

Q_SIGNALS:
    void currentChanged(int index);

private:
    // Takes the page out of the stack and deletes it later.
    void dropPage(int index);
    void showCurrentPage();

    ZRTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
};
