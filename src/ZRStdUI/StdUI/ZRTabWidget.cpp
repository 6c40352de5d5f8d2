#include "ZRStdUI/StdUI/ZRTabWidget.h"

#include "ZRStdUI/StdUI/ZRTabBar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

ZRTabWidget::ZRTabWidget(QWidget *parent)
    : QWidget(parent)
    , m_bar(new ZRTabBar(this))
    , m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar, 0);
    layout->addWidget(m_stack, 1);

    m_bar->setCurrentChangedCallback([this](int index) {
        if (index >= 0 && index < m_stack->count())
            m_stack->setCurrentIndex(index);
        Q_EMIT currentChanged(index);
    });
    m_bar->setTabCloseRequestedCallback([this](int index) {
        if (index < 0 || index >= m_stack->count())
            return true;
        dropPage(index);
        // The bar removes the tab right after this returns and keeps its
        // current index number unless it falls off the end: show the page
        // that will then be current.
        const int current = std::min(m_bar->currentIndex(), m_bar->count() - 2);
        if (current >= 0 && current < m_stack->count())
            m_stack->setCurrentIndex(current);
        return true;
    });
    m_bar->setTabMovedCallback([this](int from, int to) {
        if (from < 0 || from >= m_stack->count() || to < 0 || to >= m_stack->count())
            return;
        QWidget *page = m_stack->widget(from);
        m_stack->removeWidget(page);
        m_stack->insertWidget(to, page);
        showCurrentPage();
    });
}

int ZRTabWidget::addTab(QWidget *page, const QString &text)
{
    return addTab(page, text, false);
}

int ZRTabWidget::addTab(QWidget *page, const QString &text, bool closeable)
{
    m_stack->addWidget(page);
    const int index = m_bar->addTab(text, closeable);
    showCurrentPage();
    return index;
}

int ZRTabWidget::insertTab(int index, QWidget *page, const QString &text)
{
    // The bar clamps the index; the stack has to put the page at the same place.
    const int inserted = m_bar->insertTab(index, text);
    m_stack->insertWidget(std::clamp(index, 0, m_stack->count()), page);
    showCurrentPage();
    return inserted;
}

void ZRTabWidget::removeTab(int index)
{
    m_bar->removeTab(index);
    if (index >= 0 && index < m_stack->count())
        dropPage(index);
    showCurrentPage();
}

int ZRTabWidget::count() const
{
    return m_bar->count();
}

int ZRTabWidget::currentIndex() const
{
    return m_bar->currentIndex();
}

QWidget *ZRTabWidget::currentWidget() const
{
    return m_stack->currentWidget();
}

QWidget *ZRTabWidget::widget(int index) const
{
    return m_stack->widget(index);
}

ZRTabBar *ZRTabWidget::tabBar() const
{
    return m_bar;
}

void ZRTabWidget::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void ZRTabWidget::dropPage(int index)
{
    QWidget *page = m_stack->widget(index);
    m_stack->removeWidget(page);
    page->deleteLater();
}

void ZRTabWidget::showCurrentPage()
{
    const int current = m_bar->currentIndex();
    if (current >= 0 && current < m_stack->count())
        m_stack->setCurrentIndex(current);
}
