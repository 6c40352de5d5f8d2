/*
 * Asks Qt for the folder only once an application object exists.
 */
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QCoreApplication>

std::string zrProgramDir()
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationDirPath().toStdString();
}
