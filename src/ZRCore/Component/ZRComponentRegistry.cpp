/*
 * Keeps component types in a vector and finds them by a linear, exact comparison of the type id.
 * Registering replaces a matching entry in place or appends a new one, so ids stay unique and
 * order stays stable. Creation goes through the entry's factory, and the caller owns the module
 * returned.
 */
#include "ZRCore/Component/ZRComponentRegistry.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <algorithm>
#include <vector>

struct ZRComponentRegistry::Private
{
    struct Entry
    {
        ZRComponentMeta meta;
        std::unique_ptr<IZRComponentModuleFactory> factory;
    };

    // At most one entry per type, which lets find stop at the first match.
    std::vector<Entry> entries;

    std::vector<Entry>::iterator find(const QString &type)
    {
        return std::find_if(entries.begin(), entries.end(), [&type](const Entry &e) { return e.meta.type == type; });
    }
};

ZRComponentRegistry::ZRComponentRegistry()
    : d(std::make_unique<Private>())
{
}

ZRComponentRegistry::~ZRComponentRegistry() = default;

ZRComponentRegistry &ZRComponentRegistry::instance()
{
    static ZRComponentRegistry registry;
    return registry;
}

bool ZRComponentRegistry::registerComponent(ZRComponentMeta meta, std::unique_ptr<IZRComponentModuleFactory> factory)
{
    if (!factory)
        return false;
    // Looked up before meta is moved from, since the search reads its type.
    const auto it = d->find(meta.type);
    if (it != d->entries.end()) {
        it->meta = std::move(meta);
        it->factory = std::move(factory);
        return true;
    }
    d->entries.push_back(Private::Entry{std::move(meta), std::move(factory)});
    return true;
}

bool ZRComponentRegistry::unregisterComponent(const QString &type)
{
    const auto it = d->find(type);
    if (it == d->entries.end())
        return false;
    d->entries.erase(it);
    return true;
}

int ZRComponentRegistry::unregisterCategory(const QString &category)
{
    // Without this, an empty name would match, and remove, entries registered with no category.
    if (category.isEmpty())
        return 0;
    return int(std::erase_if(d->entries, [&category](const Private::Entry &e) { return e.meta.category == category; }));
}

std::unique_ptr<IZRComponentModule> ZRComponentRegistry::create(const QString &type)
{
    const auto it = d->find(type);
    if (it == d->entries.end()) {
        ZRLOG_WARN(Core, "[component] create: unknown type '{}'", type);
        return nullptr;
    }
    return it->factory->create();
}

const ZRComponentMeta *ZRComponentRegistry::meta(const QString &type) const
{
    const auto it = d->find(type);
    // Points into the vector, so an erase or a reallocating append can leave it dangling.
    return it == d->entries.end() ? nullptr : &it->meta;
}

QList<ZRComponentMeta> ZRComponentRegistry::all(const QString &category) const
{
    QList<ZRComponentMeta> metas;
    for (const Private::Entry &e : d->entries) {
        // An entry in category "quote" is returned for "quote" or an empty argument, not for
        // "quo".
        if (category.isEmpty() || e.meta.category == category)
            metas.append(e.meta);
    }
    return metas;
}
