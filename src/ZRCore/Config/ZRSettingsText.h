#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QByteArrayView>
#include <QString>

// Whether the bytes of a "settings.ini" are whole. Qt reads a cut or garbled
// file without an error, keeping what it could make of it, and its next save
// writes that over the file. What Qt writes is UTF-8 text that ends with a
// line break, with a key under every section; a file that is not is damaged.
class ZRCORE_EXPORT ZRSettingsText
{
public:
    // Why the text cannot be what was saved; empty when it can.
    static QString damage(QByteArrayView text);
};
