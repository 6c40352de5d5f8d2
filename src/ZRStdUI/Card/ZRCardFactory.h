#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QString>

#include <memory>

class IZRComponentModule;
class QWidget;
class ZRCardFrame;

// The registered display name of the component (even when empty), or the
// id itself when it is not registered.
ZRSTDUI_EXPORT QString zrComponentCardTitle(const QString &type);
// The registered module, or a placeholder for the id; never null.
ZRSTDUI_EXPORT std::unique_ptr<IZRComponentModule> zrCreateComponentModule(const QString &type);
// A framed card with title bar and chrome in the given link group.
ZRSTDUI_EXPORT ZRCardFrame *zrCreateCardFrame(const QString &type, int groupId, QWidget *parent = nullptr);
// A card without title bar, close button or chrome, in no link group.
ZRSTDUI_EXPORT ZRCardFrame *zrCreateEmbeddedCard(const QString &type, QWidget *parent = nullptr);
