#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>

class ZRWatchListPresenter;
class ZRWatchListWidget;

// The "quote.watchlist" card: the user's watch list with live prices, kept by
// a presenter that lives with the view and runs while the card is shown.
// Keeps the state it was restored with and applies "configKey",
// "displayMode", "columnLayout", "activation", "changeStyle" and "metrics"
// to the widget.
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
    QJsonObject saveState() override { return m_state; }
    void restoreState(const QJsonObject &state) override;
    void followCode(const QString &) override {}
    QString currentCode() override { return {}; }
    void clearSelection() override {}
    bool wantsCodeEditor() const override { return false; }
    bool wantsStretch() override { return true; }

    ZRWatchListPresenter *presenter() const { return m_presenter.get(); }

private:
    void applyState();

    QPointer<ZRWatchListWidget> m_view;
    std::unique_ptr<ZRWatchListPresenter> m_presenter;
    QJsonObject m_state;
};
