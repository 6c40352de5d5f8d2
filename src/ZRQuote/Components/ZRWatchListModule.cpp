/*
 * Keeps the watch-list card's settings apart from its view, so they can be restored before a view
 * exists and are applied when one is created. The view gets a presenter that is activated on show
 * and deactivated on hide. A symbol selected in the view goes through handOver() to the link group
 * of the enclosing card. The view is held weakly, so the methods that use it check it first.
 */
#include "ZRQuote/Components/ZRWatchListModule.h"

#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/Card/ZRCardFrame.h"

#include <QJsonArray>

namespace {

const QString kZRWatchListConfigKey = QStringLiteral("configKey");
const QString kZRWatchListDisplayMode = QStringLiteral("displayMode");
const QString kZRWatchListColumnLayout = QStringLiteral("columnLayout");
const QString kZRWatchListActivation = QStringLiteral("activation");
const QString kZRWatchListChangeStyle = QStringLiteral("changeStyle");
const QString kZRWatchListMetrics = QStringLiteral("metrics");

// A missing, empty or non-string value reads as an empty string and leaves the setting as it was.
void zrTakeNonEmpty(const QJsonObject &state, const QString &key, QString &setting)
{
    const QString value = state.value(key).toString();
    if (!value.isEmpty())
        setting = value;
}

} // namespace

ZRWatchListModule::ZRWatchListModule() = default;

ZRWatchListModule::~ZRWatchListModule()
{
    // The view outlives the module inside its card: a late selection must not reach it.
    if (m_view)
        QObject::disconnect(m_view, &ZRWatchListWidget::symbolSelected, nullptr, nullptr);
}

QWidget *ZRWatchListModule::createView(QWidget *parent)
{
    // The old presenter goes first, before m_view moves on to the new widget.
    m_presenter.reset();
    m_view = new ZRWatchListWidget(parent);
    m_presenter = std::make_unique<ZRWatchListPresenter>(m_view);
    applySettings();
    ZRWatchListWidget *view = m_view;
    // The view is the context object, so Qt drops this connection with the view, not with the
    // module. Since the lambda captures the module, onDetached() and the destructor cut it
    // themselves.
    QObject::connect(view, &ZRWatchListWidget::symbolSelected, view,
                     [this](const QString &symbol) { handOver(symbol); });
    return view;
}

void ZRWatchListModule::onDetached()
{
    // The presenter is stopped and destroyed while m_view is still set; the selection is cut
    // before the pointer is cleared, as it could not be found afterwards.
    if (m_presenter)
        m_presenter->deactivate();
    m_presenter.reset();
    if (m_view)
        QObject::disconnect(m_view, &ZRWatchListWidget::symbolSelected, nullptr, nullptr);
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

QJsonObject ZRWatchListModule::saveState()
{
    return QJsonObject{{kZRWatchListConfigKey, m_configKey},
                       {kZRWatchListDisplayMode, m_displayMode},
                       {kZRWatchListColumnLayout, m_columnLayout},
                       {kZRWatchListActivation, m_activation},
                       {kZRWatchListChangeStyle, m_changeStyle},
                       {kZRWatchListMetrics, QJsonArray::fromStringList(m_metrics)}};
}

void ZRWatchListModule::restoreState(const QJsonObject &state)
{
    m_configKey = state.value(kZRWatchListConfigKey).toString();
    zrTakeNonEmpty(state, kZRWatchListDisplayMode, m_displayMode);
    zrTakeNonEmpty(state, kZRWatchListColumnLayout, m_columnLayout);
    zrTakeNonEmpty(state, kZRWatchListActivation, m_activation);
    zrTakeNonEmpty(state, kZRWatchListChangeStyle, m_changeStyle);
    if (state.contains(kZRWatchListMetrics)) {
        m_metrics.clear();
        for (const QJsonValue &value : state.value(kZRWatchListMetrics).toArray()) {
            // Going through a variant also accepts numbers: 12 becomes "12". A null entry becomes
            // empty and is skipped.
            const QString metric = value.toVariant().toString();
            if (!metric.isEmpty())
                m_metrics.append(metric);
        }
        m_hasMetrics = true;
    }
    applySettings();
}

void ZRWatchListModule::followCode(const QString &code)
{
    if (m_view)
        m_view->followSymbol(code);
}

void ZRWatchListModule::clearSelection()
{
    if (m_view)
        m_view->clearSelection();
}

void ZRWatchListModule::applySettings()
{
    if (!m_view)
        return;
    // Any text other than the one tested selects 0: "grid" gives 1, while "list" or an unknown
    // name gives 0.
    m_view->setDisplayMode(m_displayMode == QLatin1String("grid") ? 1 : 0);
    m_view->setColumnLayout(m_columnLayout == QLatin1String("split") ? 1 : 0);
    m_view->setChangeStyle(m_changeStyle == QLatin1String("plain") ? 1 : 0);
    m_view->setActivation(m_activation == QLatin1String("open") ? 1 : 0);
    m_view->setConfigKey(m_configKey);
    if (m_hasMetrics)
        m_view->setMetrics(m_metrics);
}

void ZRWatchListModule::handOver(const QString &symbol)
{
    // Climbs from the view's parent to the nearest card and stops there; outside a card the
    // selection has no effect.
    for (QWidget *widget = m_view ? m_view->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto *card = qobject_cast<ZRCardFrame *>(widget)) {
            zrApplyCodeToLinkGroup(card, symbol);
            return;
        }
    }
}
