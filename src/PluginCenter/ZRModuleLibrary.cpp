/*
 * Opens a plug-in library with dlopen, looks up its create and destroy functions, and pairs the
 * handle with the module that create returns, with destroy as the shared_ptr's deleter.
 */
#include "PluginCenter/ZRModuleLibrary.h"

#include "PluginCenter/ZRLibrarySymbol.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace {

constexpr const char *kCreateEntry = "createZRPluginModule";
constexpr const char *kDestroyEntry = "destroyZRPluginModule";

// The library's own entry point; a library without one is no module, even
// when a library it links has one.
template<typename Fn>
Fn entryPoint(void *library, const char *symbol, const std::string &path)
{
    std::string error;
    void *address = ZRLibrarySymbol::resolve(library, symbol, &error);
    if (!address)
        qWarning("[plugin-center] module library refused: %s has %s", path.c_str(), error.c_str());
    return reinterpret_cast<Fn>(address);
}

} // namespace

ZRModuleLibrary ZRModuleLibrary::open(const std::string &path)
{
    if (path.empty())
        return {};
    // RTLD_NOW makes missing function symbols fail here instead of at a later call; RTLD_LOCAL
    // keeps this library's symbols from resolving those of libraries loaded later.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    const auto create = entryPoint<ZRCreatePluginModuleFn>(library, kCreateEntry, path);
    const auto destroy = create ? entryPoint<ZRDestroyPluginModuleFn>(library, kDestroyEntry, path) : nullptr;
    // No module is created unless destroy was found too, since nothing else could free it.
    IZRPluginModule *raw = (create && destroy) ? create() : nullptr;
    if (!raw) {
        dlclose(library);
        return {};
    }
    return {library, std::shared_ptr<IZRPluginModule>(raw, destroy)};
}
