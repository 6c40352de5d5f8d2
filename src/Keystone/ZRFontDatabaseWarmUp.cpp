#include "Keystone/ZRFontDatabaseWarmUp.h"

#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QFontDatabase>

ZRFontDatabaseWarmUp::ZRFontDatabaseWarmUp()
    : m_thread([] {
        // The files first: adding a font empties the database, which is then read once.
        zrfontreg::addNumericFontFiles();
        QFontDatabase::families();
    })
{
}

ZRFontDatabaseWarmUp::~ZRFontDatabaseWarmUp()
{
    m_thread.join();
}
