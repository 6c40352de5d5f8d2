#include "Keystone/ZRFontDatabaseWarmUp.h"

#include <QFontDatabase>

ZRFontDatabaseWarmUp::ZRFontDatabaseWarmUp()
    : m_thread([] { QFontDatabase::families(); })
{
}

ZRFontDatabaseWarmUp::~ZRFontDatabaseWarmUp()
{
    m_thread.join();
}
