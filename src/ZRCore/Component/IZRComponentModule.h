#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QJsonObject>
#include <QString>

class QWidget;

// The logic behind one card: the card frame creates the view, drives the
// module through its life and persists its state.
class ZRCORE_EXPORT IZRComponentModule
{
public:
    virtual ~IZRComponentModule();

    // Builds the component's widget inside the card's content area.
    virtual QWidget *createView(QWidget *parent) = 0;
    // Once, right after the card has built its title bar and content.
    virtual void onAttached() = 0;
    // From the card's destructor: release subscriptions and widget references.
    virtual void onDetached() = 0;
    // The card became visible: subscribe the followed security.
    virtual void onShown() = 0;
    // The card was hidden: unsubscribe.
    virtual void onHidden() = 0;
    // State to persist with the card; empty when there is none.
    virtual QJsonObject saveState() = 0;
    virtual void restoreState(const QJsonObject &state) = 0;
    // Show another security.
    virtual void followCode(const QString &code) = 0;
    // The security shown; empty when none.
    virtual QString currentCode() = 0;
    // Drop the selection in the component's lists.
    virtual void clearSelection() = 0;
    // Whether the card's title bar shows a code editor.
    virtual bool wantsCodeEditor() const = 0;
    // True: the view fills the card's content area; false: it keeps its own
    // height at the top.
    virtual bool wantsStretch() = 0;
};
