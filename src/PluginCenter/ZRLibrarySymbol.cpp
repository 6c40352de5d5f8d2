/*
 * Resolves a symbol with dlsym and then accepts the address only if the object defining it is the
 * library that was asked. Both sides are compared as link map pointers, of which the loader keeps
 * one per loaded object.
 */
#include "PluginCenter/ZRLibrarySymbol.h"

#include <dlfcn.h>
#include <link.h>

namespace {

struct link_map *linkMapOf(void *library)
{
    struct link_map *map = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

void setError(std::string *error, std::string text)
{
    if (error)
        *error = std::move(text);
}

} // namespace

void *ZRLibrarySymbol::resolve(void *library, const char *symbol, std::string *error)
{
    struct link_map *own = linkMapOf(library);
    if (!own) {
        setError(error, "not an opened library");
        return nullptr;
    }
    void *address = dlsym(library, symbol);
    if (!address) {
        setError(error, std::string("no ") + symbol);
        return nullptr;
    }
    // The object that defines the address found, by its link map: exact even
    // for two files of the same name.
    Dl_info info{};
    struct link_map *defining = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void **>(&defining), RTLD_DL_LINKMAP) == 0 || !defining) {
        setError(error, std::string("no object defines ") + symbol);
        return nullptr;
    }
    // If library A lacks the symbol but links B, which exports it, dlsym on A can return B's
    // address; the defining map is then B's and the result is refused.
    if (defining != own) {
        setError(error, std::string("no ") + symbol + " of its own (" + symbol + " found in "
                            + (info.dli_fname ? info.dli_fname : "another library") + ")");
        return nullptr;
    }
    return address;
}
