#pragma once

#include "PluginCenter/IZRPluginInterface.h"

class QObject;
class QWidget;

// A page of the quote plug-in that a host places in its window. Created by
// its type name through the plug-in center, on the main thread only.
class Q_DECL_EXPORT IZRModuleInterface : public IZRPluginInterface
{
public:
    ~IZRModuleInterface() override = default;
    // The page, built under parent when there is none (or it is gone, or a
    // logout passed since); the remembered page otherwise, whatever parent is
    // given. The page belongs to its parent.
    virtual QWidget *mainWidget(QWidget *parent) = 0;
    // Reserved for a page's controller; null for now.
    virtual QObject *pageController() = 0;
};
