/*
 * Gives the card system a module that does nothing but show a label, together with the factory
 * that makes it. The factory keeps the type and the editor flag, so repeated create() calls yield
 * separate modules with equal settings. The lifecycle, code and selection hooks are empty, and the
 * saved state is an empty object.
 */
#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/Component/IZRComponentModuleFactory.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QString>

// Stands in for a component id nobody registered: its view names the id.
class ZRSTDUI_EXPORT ZRPlaceholderComponentModule : public IZRComponentModule
{
public:
    ZRPlaceholderComponentModule(QString type, bool codeEditor);
    ~ZRPlaceholderComponentModule() override;

    QWidget *createView(QWidget *parent) override;
    void onAttached() override {}
    void onDetached() override {}
    void onShown() override {}
    void onHidden() override {}
    QJsonObject saveState() override { return {}; }
    void restoreState(const QJsonObject &) override {}
    void followCode(const QString &) override {}
    QString currentCode() override { return {}; }
    void clearSelection() override {}
    // Reports the flag given at construction; the view itself looks the same either way.
    bool wantsCodeEditor() const override { return m_codeEditor; }
    bool wantsStretch() override { return true; }

private:
    QString m_type;
    bool m_codeEditor = true;
};

class ZRSTDUI_EXPORT ZRPlaceholderComponentModuleFactory : public IZRComponentModuleFactory
{
public:
    ZRPlaceholderComponentModuleFactory(QString type, bool codeEditor);

    std::unique_ptr<IZRComponentModule> create() override;

private:
    QString m_type;
    bool m_codeEditor = true;
};
