#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class ZRWatchListPresenter;
class ZRWatchListWidget;

// The "quote.watchlist" card: the user's watch list with live prices, kept by
// a presenter that lives with the view and runs while the card is shown.
// Six display settings are saved and restored; choosing a row hands its
// security to the other cards of the card's link group.
class ZRQUOTE_EXPORT ZRWatchListModule : public IZRComponentModule
{
public:
    ZRWatchListModule();
    ~ZRWatchListModule() override;

    QWidget *createView(QWidget *parent) override;
    void onAttached() override {}
    void onDetached() override;
    void onShown() override;
    void onHidden() override;
    // Always the six keys "configKey", "displayMode", "columnLayout",
    // "activation", "changeStyle" and "metrics".
    QJsonObject saveState() override;
    // "configKey" is always taken (empty when missing); the other strings only
    // when not empty; "metrics" only when present, even as an empty list.
    void restoreState(const QJsonObject &state) override;
    // The security the card's link group shows: highlighted when listed.
    void followCode(const QString &code) override;
    QString currentCode() override { return {}; }
    void clearSelection() override;
    bool wantsCodeEditor() const override { return false; }
    bool wantsStretch() override { return true; }

    ZRWatchListPresenter *presenter() const { return m_presenter.get(); }

private:
    void applySettings();
    void handOver(const QString &symbol);

    QPointer<ZRWatchListWidget> m_view;
    std::unique_ptr<ZRWatchListPresenter> m_presenter;
    QString m_configKey;
    QString m_displayMode = QStringLiteral("list");
    QString m_columnLayout = QStringLiteral("default");
    QString m_activation = QStringLiteral("none");
    QString m_changeStyle = QStringLiteral("chip");
    QStringList m_metrics;
    bool m_hasMetrics = false;
};
