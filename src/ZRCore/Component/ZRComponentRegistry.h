#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/Component/IZRComponentModuleFactory.h"
#include "ZRCore/Component/ZRComponentMeta.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <QList>
#include <QString>

#include <memory>

// The process-wide catalogue of card components: for each type id its meta
// and the factory of its module, in registration order. Plug-ins register
// their components when they start and remove them by category when they
// stop. Main thread only; there is no lock.
class ZRCORE_EXPORT ZRComponentRegistry
{
public:
    static ZRComponentRegistry &instance();

    ZRComponentRegistry(const ZRComponentRegistry &) = delete;
    ZRComponentRegistry &operator=(const ZRComponentRegistry &) = delete;

    // False for a null factory. A type already registered keeps its position
    // and takes the new meta and factory.
    bool registerComponent(ZRComponentMeta meta, std::unique_ptr<IZRComponentModuleFactory> factory);
    // Whether an entry was removed.
    bool unregisterComponent(const QString &type);
    // The number of entries of exactly that category removed; an empty
    // category removes nothing.
    int unregisterCategory(const QString &category);

    // A new module of the type; empty (with a warning) for an unknown type.
    std::unique_ptr<IZRComponentModule> create(const QString &type);
    // The registered meta, null for an unknown type; valid until the registry
    // next changes.
    const ZRComponentMeta *meta(const QString &type) const;
    // Copies of the metas of the category (of every entry when empty), in
    // registration order.
    QList<ZRComponentMeta> all(const QString &category) const;

private:
    ZRComponentRegistry();
    ~ZRComponentRegistry();

    struct Private;
    std::unique_ptr<Private> d;
};
