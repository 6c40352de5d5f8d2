#include "ZRQuote/Components/ZRWatchListModule.h"

#include "ZRQuote/Components/ZRWatchListFeedView.h"

ZRWatchListModule::ZRWatchListModule() = default;

ZRWatchListModule::~ZRWatchListModule() = default;

QWidget *ZRWatchListModule::createView(QWidget *parent)
{
    m_view = new ZRWatchListFeedView(parent);
    applyState();
    return m_view;
}

void ZRWatchListModule::onDetached()
{
    m_view.clear();
}

void ZRWatchListModule::restoreState(const QJsonObject &state)
{
    m_state = state;
    applyState();
}

void ZRWatchListModule::applyState()
{
    if (!m_view)
        return;
    const bool plain = m_state.value(QStringLiteral("changeStyle")).toString() == QLatin1String("plain");
    m_view->setChangeStyle(plain ? kZRWatchListChangePlain : kZRWatchListChangeChip);
}
