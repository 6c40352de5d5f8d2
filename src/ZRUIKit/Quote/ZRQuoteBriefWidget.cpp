#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include "ZRUIKit/Quote/ZRQuoteBriefDataProvider.h"

#include "ZRCore/Message/IZRMessageDispatch.h"

ZRQuoteBriefWidget::ZRQuoteBriefWidget(ZRQuoteBriefWatchListDelegate *delegate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("briefPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_provider = new ZRQuoteBriefDataProvider(this, delegate, this);
    const auto repaint = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); };
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, repaint, this);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, repaint, this);
}

ZRQuoteBriefWidget::~ZRQuoteBriefWidget()
{
    IZRMessageDispatch::unBind(this);
    // The provider publishes into this card: it goes first.
    delete m_provider;
    m_provider = nullptr;
}

void ZRQuoteBriefWidget::setSnapshot(const ZRQuoteBriefSnapshot &snapshot)
{
    m_snapshot = snapshot;
    update();
}

void ZRQuoteBriefWidget::subscribe(const QString &code)
{
    if (!m_provider)
        return;
    m_provider->setCode(code);
    m_provider->start();
}

void ZRQuoteBriefWidget::unsubscribe()
{
    if (m_provider)
        m_provider->stop();
}

QString ZRQuoteBriefWidget::currentCode() const
{
    return m_provider ? m_provider->code() : QString();
}

void ZRQuoteBriefWidget::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    update();
    updateGeometry();
}
