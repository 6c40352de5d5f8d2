#include "ZRQuote/Components/ZRWatchListModule.h"

#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"

#include <QJsonArray>

ZRWatchListModule::ZRWatchListModule() = default;

ZRWatchListModule::~ZRWatchListModule() = default;

QWidget *ZRWatchListModule::createView(QWidget *parent)
{
    m_presenter.reset();
    m_view = new ZRWatchListWidget(parent);
    m_presenter = std::make_unique<ZRWatchListPresenter>(m_view);
    applyState();
    return m_view;
}

void ZRWatchListModule::onDetached()
{
    if (m_presenter)
        m_presenter->deactivate();
    m_presenter.reset();
    m_view.clear();
}

void ZRWatchListModule::onShown()
{
    if (m_presenter)
        m_presenter->activate();
}

void ZRWatchListModule::onHidden()
{
    if (m_presenter)
        m_presenter->deactivate();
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
    ZRWatchListWidget *widget = m_view;
    const auto is = [this](const char *key, const char *value) {
        return m_state.value(QLatin1String(key)).toString() == QLatin1String(value);
    };
    widget->setConfigKey(m_state.value(QStringLiteral("configKey")).toString());
    widget->setDisplayMode(is("displayMode", "grid") ? 1 : 0);
    widget->setColumnLayout(is("columnLayout", "split") ? 1 : 0);
    widget->setChangeStyle(is("changeStyle", "plain") ? 1 : 0);
    widget->setActivation(is("activation", "open") ? 1 : 0);
    if (m_state.contains(QStringLiteral("metrics"))) {
        QStringList metrics;
        for (const QJsonValue &value : m_state.value(QStringLiteral("metrics")).toArray())
            metrics.append(value.toString());
        widget->setMetrics(metrics);
    }
}
