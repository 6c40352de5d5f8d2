#include "ZRQuote/Components/ZRDetailModule.h"

#include "ZRQuote/Detail/ZRQuoteDetailPanelWidget.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"

#include <QJsonObject>

ZRDetailModule::ZRDetailModule(const QString &code)
    : m_code(code)
{
}

ZRDetailModule::~ZRDetailModule() = default;

QWidget *ZRDetailModule::createView(QWidget *parent)
{
    auto *area = new ZROverlayScrollArea(parent);
    area->setObjectName(QStringLiteral("quoteDetailScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setObjectName(QStringLiteral("quoteDetailScrollViewport"));
    // The card paints the column's background; the scroll area only clips.
    area->viewport()->setAutoFillBackground(false);
    // Built in the viewport, where setWidget leaves it: a panel measured (and
    // so polished) under another parent would be polished again when moved.
    m_panel = new ZRQuoteDetailPanelWidget(area->viewport());
    area->setWidget(m_panel);
    // After setWidget, which turns the widget's fill on.
    m_panel->setAutoFillBackground(false);
    return area;
}

void ZRDetailModule::onDetached()
{
    if (m_panel)
        m_panel->notifyCardsHidden();
}

void ZRDetailModule::onShown()
{
    if (m_panel && !m_code.isEmpty())
        m_panel->applyCode(m_code);
}

void ZRDetailModule::onHidden()
{
    if (m_panel)
        m_panel->notifyCardsHidden();
}

QJsonObject ZRDetailModule::saveState()
{
    return QJsonObject{{QStringLiteral("code"), m_code}};
}

void ZRDetailModule::restoreState(const QJsonObject &state)
{
    const QString code = state.value(QStringLiteral("code")).toString();
    if (!code.isEmpty())
        m_code = code;
}

void ZRDetailModule::followCode(const QString &code)
{
    if (code.isEmpty())
        return;
    m_code = code;
    if (m_panel)
        m_panel->applyCode(code);
}
