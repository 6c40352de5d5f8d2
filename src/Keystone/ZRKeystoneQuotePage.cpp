#include "Keystone/ZRKeystoneQuotePage.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/IZRQuoteModule.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include <QAbstractItemModel>
#include <QStackedWidget>
#include <QTableView>

ZRKeystoneQuotePage::ZRKeystoneQuotePage(QStackedWidget *pages, int index)
    : QObject(pages)
    , m_pages(pages)
    , m_index(index)
{
    // Built when first shown: now when it is, else when the pages turn to it.
    if (m_pages->currentIndex() == m_index)
        place();
    connect(m_pages, &QStackedWidget::currentChanged, this, [this](int current) {
        if (current == m_index && !m_page)
            place();
    });
    // The plug-in forgets its page at logout: the next call builds a new one.
    for (ZRMsgId id : {kZRMsg_Logout, kZRMsg_LoginSuccess}) {
        IZRMessageDispatch::bind(
            id,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                if (m_page)
                    place();
            },
            this);
    }
    IZRMessageDispatch::bind(
        kZRMsg_OpenStockDetail,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (!m_page)
                place();
            if (body)
                applyCode(QString::fromStdString(body->exdata()).trimmed());
        },
        this);
}

ZRKeystoneQuotePage::~ZRKeystoneQuotePage()
{
    IZRMessageDispatch::unBind(this);
}

void ZRKeystoneQuotePage::place()
{
    const std::shared_ptr<IZRQuoteModule> module = CZRPluginCenter::createInterface<IZRQuoteModule>();
    if (!module)
        return;
    QWidget *page = module->mainWidget(m_pages);
    if (!page || page == m_page)
        return;
    QWidget *old = m_pages->widget(m_index);
    const bool current = m_pages->currentIndex() == m_index;
    m_page = page;
    // The new page is made current before the old one goes, so that no other page shows meanwhile.
    m_pages->insertWidget(m_index, page);
    if (current)
        m_pages->setCurrentIndex(m_index);
    if (old) {
        m_pages->removeWidget(old);
        old->deleteLater();
    }
}

void ZRKeystoneQuotePage::applyCode(const QString &code)
{
    if (!m_page || code.isEmpty())
        return;
    const auto cards = m_page->findChildren<ZRCardFrame *>();
    for (ZRCardFrame *card : cards) {
        if (card->groupId() == kLinkGroup)
            card->applyCode(code);
    }
}

bool ZRKeystoneQuotePage::showsQuotes(const QWidget *page)
{
    if (!page || !page->isVisible())
        return false;
    const auto *chart = page->findChild<ZRChartFrame *>();
    // Bars held are not enough: the chart has to picture them.
    if (!chart || chart->shownBarCount() == 0)
        return false;
    bool rows = false;
    for (const QTableView *table : page->findChildren<QTableView *>())
        rows = rows || (table->isVisible() && table->model() && table->model()->rowCount() > 0);
    if (!rows)
        return false;
    const auto briefs = page->findChildren<ZRQuoteBriefWidget *>();
    for (const ZRQuoteBriefWidget *brief : briefs) {
        if (brief->isVisible() && brief->snapshot().priceText.isEmpty())
            return false;
    }
    return true;
}
