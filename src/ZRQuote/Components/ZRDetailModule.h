#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QPointer>
#include <QString>

class ZRQuoteDetailPanelWidget;

// The "quote.detail" card: the detail column of one security (brief, ticks,
// order book, broker queue under a bulletin bar) in an overlay scroll area.
// The panel's embedded cards do the subscribing; this module only hands them
// the followed code and tells them when the column is hidden.
class ZRQUOTE_EXPORT ZRDetailModule : public IZRComponentModule
{
public:
    explicit ZRDetailModule(const QString &code);
    ~ZRDetailModule() override;

    QWidget *createView(QWidget *parent) override;
    void onAttached() override {}
    void onDetached() override;
    void onShown() override;
    void onHidden() override;
    QJsonObject saveState() override;
    // Takes a non-empty "code" without touching the view.
    void restoreState(const QJsonObject &state) override;
    // An empty code is ignored.
    void followCode(const QString &code) override;
    QString currentCode() override { return m_code; }
    void clearSelection() override {}
    bool wantsCodeEditor() const override { return true; }
    bool wantsStretch() override { return true; }

    ZRQuoteDetailPanelWidget *panel() const { return m_panel; }

private:
    QString m_code;
    QPointer<ZRQuoteDetailPanelWidget> m_panel;
};
