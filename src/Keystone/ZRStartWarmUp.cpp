#include "Keystone/ZRStartWarmUp.h"

#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QFontDatabase>
#include <QSslSocket>

ZRStartWarmUp::ZRStartWarmUp()
    : m_thread([] {
        // The files first: adding a font empties the database, which is then read once.
        zrfontreg::addNumericFontFiles();
        QFontDatabase::families();
        QSslSocket::supportsSsl();
    })
{
}

ZRStartWarmUp::~ZRStartWarmUp()
{
    m_thread.join();
}
