#include "Keystone/Demo/ZRAccountDemoWindow.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Account/ZRAccountOpeningGuide.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

ZRAccountDemoWindow::ZRAccountDemoWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Velmora account demo"));
    m_entry = new ZROpenAccountEntry(this);
    m_guide = new ZRAccountOpeningGuide(this);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 0);
    header->addStretch(1);
    header->addWidget(m_entry);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(header);
    m_layout->addStretch(1);
    connect(m_entry, &ZROpenAccountEntry::openRequested, this, [this] { m_guide->showIntroFor(this); });
    connect(m_guide, &ZRAccountOpeningGuide::openRequested, this,
            [] { ZRLOG_INFO(Core, "[account-demo] account opening requested"); });
    resetOverview(false);
}

ZRAccountDemoWindow::~ZRAccountDemoWindow() = default;

void ZRAccountDemoWindow::resetOverview(bool start)
{
    delete m_overview;
    m_overview = new ZRAccountOverviewWidget(this);
    m_layout->insertWidget(1, m_overview);
    connect(m_overview, &ZRAccountOverviewWidget::quickActionTriggered, this, [](const QString &action) {
        ZRLOG_INFO(Core, "[account-demo] quick action: {}", action.toStdString());
    });
    m_overview->show();
    if (start)
        m_overview->start();
}

void ZRAccountDemoWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-page")));
}
