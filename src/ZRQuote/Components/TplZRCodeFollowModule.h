#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

// One info line "[<tag>] <op> code='<code>'" of a card module; no tag, no line.
ZRQUOTE_EXPORT void zrLogCardModuleCall(const char *tag, const char *op, const QString &code);

// A card that shows one security in one panel view: the view subscribes the
// followed code while the card is shown and unsubscribes when it is hidden
// or detached. The code is never emptied; "code" is its saved state, and a
// restore only stores it (the view follows on the next show). The members
// are defined in TplZRCodeFollowModuleImpl.h and instantiated once per view
// by the module's source, so users of a module need not see its view.
template<typename View>
class TplZRCodeFollowModule : public IZRComponentModule
{
public:
    QWidget *createView(QWidget *parent) override;
    void onAttached() override;
    void onDetached() override;
    void onShown() override;
    void onHidden() override;
    QJsonObject saveState() override;
    void restoreState(const QJsonObject &state) override;
    void followCode(const QString &code) override;
    QString currentCode() override;
    void clearSelection() override;
    bool wantsCodeEditor() const override;
    bool wantsStretch() override;

    View *view() const;

protected:
    // logTag: the bracketed area of the module's log lines; null logs nothing.
    explicit TplZRCodeFollowModule(const QString &code, const char *logTag = nullptr);
    ~TplZRCodeFollowModule() override;

    // The plain view; modules whose view needs more build it themselves.
    virtual View *makeView(QWidget *parent);

    QString m_code;
    QPointer<View> m_view;

private:
    void stopView(const char *op);

    const char *m_logTag;
};
