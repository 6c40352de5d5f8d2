#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QByteArrayView>
#include <QString>

// Whether the bytes of a "settings.ini" can be what was saved. Qt reads a
// garbled file without an error, keeping what it could make of it, and its
// next save writes that over the file. What Qt writes is UTF-8 text with a key
// under every section; a file that is not is damaged. How its last line ends
// says nothing: a file edited by hand may lack its last line break, and the
// client's own saves are whole or not made at all (ZRSettingsFile).
class ZRCORE_EXPORT ZRSettingsText
{
public:
    // Why the text cannot be what was saved; empty when it can.
    static QString damage(QByteArrayView text);
};
