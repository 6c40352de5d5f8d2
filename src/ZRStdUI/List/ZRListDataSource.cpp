/*
 * Hands the parent to QObject, which deletes the source with it.
 */
#include "ZRStdUI/List/ZRListDataSource.h"

ZRListDataSource::ZRListDataSource(QObject *parent)
    : QObject(parent)
{
}
