#pragma once

#include <QPointer>
#include <QWidget>

// A page interface that hands out the page it built last while that page
// lives; forgetPage makes the next mainWidget build a fresh one. The page
// belongs to the parent it was built under.
template<typename Interface>
class TplZRPageInterface : public Interface
{
public:
    bool isThreadSafe() const override { return false; }
    QWidget *mainWidget(QWidget *parent) override
    {
        if (!m_page)
            m_page = buildPage(parent);
        return m_page;
    }
    QObject *pageController() override { return nullptr; }
    void forgetPage() { m_page.clear(); }

protected:
    virtual QWidget *buildPage(QWidget *parent) = 0;

private:
    QPointer<QWidget> m_page;
};
