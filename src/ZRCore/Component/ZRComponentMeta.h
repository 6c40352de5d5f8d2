#pragma once

#include <QString>

// What the component registry knows of a component type.
struct ZRComponentMeta
{
    QString type;        // dotted type id such as "quote.chart"; compared exactly
    QString displayName; // shown to the user, already translated
    QString category;    // the family, such as "quote"
};
