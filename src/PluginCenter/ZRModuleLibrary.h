#pragma once

#include "PluginCenter/IZRPluginModule.h"

#include <memory>
#include <string>

// A module library opened by path and the module made by its own entry
// points. The module is freed through the library's destroyZRPluginModule;
// whoever holds the pair drops the module before closing the library.
struct ZRModuleLibrary
{
    void *library = nullptr;
    std::shared_ptr<IZRPluginModule> module;

    // Both empty when the library does not open, lacks either entry point of
    // its own (a warning line says so) or makes no module; the library is then
    // released again.
    static ZRModuleLibrary open(const std::string &path);
};
