#include "Keystone/ZRTradePage.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRUIKit/Account/ZRAccountOpeningGuide.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ZRTradePage::ZRTradePage(QWidget *parent)
    : QWidget(parent)
{
    m_entry = new ZROpenAccountEntry(this);
    m_overview = new ZRAccountOverviewWidget(this);
    m_card = new ZRPositionPanelCard(this);
    m_card->setAccountPagePresentation(true);
    m_guide = new ZRAccountOpeningGuide(this);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 0);
    header->addStretch(1);
    header->addWidget(m_entry);
    auto *account = new QVBoxLayout;
    account->setContentsMargins(0, 0, 0, 0);
    account->setSpacing(0);
    account->addLayout(header);
    account->addWidget(m_overview);
    account->addWidget(m_card, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(account, 1);

    connect(m_overview, &ZRAccountOverviewWidget::currencyChanged, this, [](const QString &currency) {
        ZRLOG_INFO(Core, "[host] overview currency changed: {}", currency.toStdString());
    });
    connect(m_overview, &ZRAccountOverviewWidget::quickActionTriggered, this, [](const QString &action) {
        ZRLOG_INFO(Core, "[host] overview quick action: {}", action.toStdString());
    });
    connect(m_overview, &ZRAccountOverviewWidget::openInAppTriggered, this,
            [](ZRAccountOverviewWidget::EnCard card) { ZRLOG_INFO(Core, "[host] overview open in app: card {}", int(card)); });
    connect(m_entry, &ZROpenAccountEntry::openRequested, this, [this] { m_guide->showIntroFor(this); });
    connect(m_guide, &ZRAccountOpeningGuide::openRequested, this,
            [] { ZRLOG_INFO(Core, "[host] account opening requested"); });
    connect(m_guide, &ZRAccountOpeningGuide::stateChanged, this, [this] { applyGuideState(); });
    applyGuideState();
}

ZRTradePage::~ZRTradePage() = default;

void ZRTradePage::showOrderPanel(const QString &code)
{
    if (!m_orderPanel) {
        m_orderPanel = new ZROrderPanelWidget(this);
        m_orderPanel->setFixedWidth(qMax(kOrderPanelWidth, m_orderPanel->sizeHint().width()));
        static_cast<QHBoxLayout *>(layout())->addWidget(m_orderPanel, 0);
        if (isVisible())
            m_orderPanel->start();
    }
    if (!code.isEmpty())
        m_orderPanel->followCode(code);
    m_orderPanel->show();
}

void ZRTradePage::applyGuideState()
{
    const ZRAccountOpeningGuide::EnGuideState state = m_guide->state();
    const bool cards = state == ZRAccountOpeningGuide::kCards;
    m_overview->setVisible(cards);
    m_card->setVisible(cards);
    if (!isVisible())
        return;
    // The overview fetches only while an opened account is on show.
    if (cards)
        m_overview->start();
    else
        m_overview->stop();
    if (state == ZRAccountOpeningGuide::kGuide)
        m_guide->showIntroFor(this);
}

void ZRTradePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyGuideState();
    if (m_orderPanel)
        m_orderPanel->start();
}

void ZRTradePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_overview->stop();
    m_guide->closePopups();
    if (m_orderPanel)
        m_orderPanel->stop();
}
