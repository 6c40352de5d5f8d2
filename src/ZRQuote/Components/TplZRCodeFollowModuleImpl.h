/*
 * Carries one followed code between a card and its view. followCode and restoreState store a
 * non-empty code, onShown subscribes the view to it, and onHidden and onDetached both end in
 * stopView. The view is held through a QPointer, so it may be destroyed before the module, and
 * calls on it check for that first. Until createView has run there is nothing to subscribe.
 */
#pragma once

// The members of TplZRCodeFollowModule, for the module sources that
// instantiate it with their complete view class.
#include "ZRQuote/Components/TplZRCodeFollowModule.h"

#include <type_traits>

template<typename View>
TplZRCodeFollowModule<View>::TplZRCodeFollowModule(const QString &code, const char *logTag)
    : m_code(code)
    , m_logTag(logTag)
{
}

template<typename View>
TplZRCodeFollowModule<View>::~TplZRCodeFollowModule() = default;

template<typename View>
QWidget *TplZRCodeFollowModule<View>::createView(QWidget *parent)
{
    m_view = makeView(parent);
    return m_view.data();
}

template<typename View>
View *TplZRCodeFollowModule<View>::makeView(QWidget *parent)
{
    // The untaken branch is not compiled for a view without this constructor; a module with such a
    // view must override makeView or its card gets a null view.
    if constexpr (std::is_constructible_v<View, QWidget *>)
        return new View(parent);
    else
        return nullptr;
}

template<typename View>
void TplZRCodeFollowModule<View>::onAttached()
{
}

template<typename View>
void TplZRCodeFollowModule<View>::onDetached()
{
    stopView("onDetached");
}

template<typename View>
void TplZRCodeFollowModule<View>::onShown()
{
    zrLogCardModuleCall(m_logTag, "onShown", m_code);
    if (m_view && !m_code.isEmpty())
        m_view->subscribe(m_code);
}

template<typename View>
void TplZRCodeFollowModule<View>::onHidden()
{
    stopView("onHidden");
}

template<typename View>
void TplZRCodeFollowModule<View>::stopView(const char *op)
{
    // Hiding and then detaching a card comes through here twice, so the view can see a repeated
    // unsubscribe.
    zrLogCardModuleCall(m_logTag, op, m_code);
    if (m_view)
        m_view->unsubscribe();
}

template<typename View>
QJsonObject TplZRCodeFollowModule<View>::saveState()
{
    return QJsonObject{{QStringLiteral("code"), m_code}};
}

template<typename View>
void TplZRCodeFollowModule<View>::restoreState(const QJsonObject &state)
{
    // A missing or non-string "code" reads as empty and leaves the current one in place.
    const QString code = state.value(QStringLiteral("code")).toString();
    if (!code.isEmpty())
        m_code = code;
}

template<typename View>
void TplZRCodeFollowModule<View>::followCode(const QString &code)
{
    zrLogCardModuleCall(m_logTag, "followCode", code);
    if (code.isEmpty())
        return;
    // Stored even while there is no view; onShown subscribes it later.
    m_code = code;
    if (m_view)
        m_view->subscribe(m_code);
}

template<typename View>
QString TplZRCodeFollowModule<View>::currentCode()
{
    return m_code;
}

template<typename View>
void TplZRCodeFollowModule<View>::clearSelection()
{
}

template<typename View>
bool TplZRCodeFollowModule<View>::wantsCodeEditor() const
{
    return true;
}

template<typename View>
bool TplZRCodeFollowModule<View>::wantsStretch()
{
    return false;
}

template<typename View>
View *TplZRCodeFollowModule<View>::view() const
{
    return m_view.data();
}
