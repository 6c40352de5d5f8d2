#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <type_traits>

// One info line "[<tag>] <op> code='<code>'" of a card module; no tag, no line.
ZRQUOTE_EXPORT void zrLogCardModuleCall(const char *tag, const char *op, const QString &code);

// A card that shows one security in one panel view: the view subscribes the
// followed code while the card is shown and unsubscribes when it is hidden
// or detached. The code is never emptied; "code" is its saved state, and a
// restore only stores it (the view follows on the next show).
template<typename View>
class TplZRCodeFollowModule : public IZRComponentModule
{
public:
    QWidget *createView(QWidget *parent) override
    {
        m_view = makeView(parent);
        return m_view;
    }
    void onAttached() override {}
    void onDetached() override
    {
        zrLogCardModuleCall(m_logTag, "onDetached", m_code);
        if (m_view)
            m_view->unsubscribe();
    }
    void onShown() override
    {
        zrLogCardModuleCall(m_logTag, "onShown", m_code);
        if (m_view && !m_code.isEmpty())
            m_view->subscribe(m_code);
    }
    void onHidden() override
    {
        zrLogCardModuleCall(m_logTag, "onHidden", m_code);
        if (m_view)
            m_view->unsubscribe();
    }
    QJsonObject saveState() override { return QJsonObject{{QStringLiteral("code"), m_code}}; }
    void restoreState(const QJsonObject &state) override
    {
        const QString code = state.value(QStringLiteral("code")).toString();
        if (!code.isEmpty())
            m_code = code;
    }
    void followCode(const QString &code) override
    {
        zrLogCardModuleCall(m_logTag, "followCode", code);
        if (code.isEmpty())
            return;
        m_code = code;
        if (m_view)
            m_view->subscribe(m_code);
    }
    QString currentCode() override { return m_code; }
    void clearSelection() override {}
    bool wantsCodeEditor() const override { return true; }
    bool wantsStretch() override { return false; }

    View *view() const { return m_view; }

protected:
    // logTag: the bracketed area of the module's log lines; null logs nothing.
    explicit TplZRCodeFollowModule(const QString &code, const char *logTag = nullptr)
        : m_code(code)
        , m_logTag(logTag)
    {
    }

    // The plain view; modules whose view needs more build it themselves.
    virtual View *makeView(QWidget *parent)
    {
        if constexpr (std::is_constructible_v<View, QWidget *>)
            return new View(parent);
        else
            return nullptr;
    }

    QString m_code;
    QPointer<View> m_view;

private:
    const char *m_logTag;
};
