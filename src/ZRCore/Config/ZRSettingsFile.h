#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QString>

#include <functional>

#include <sys/types.h>

// "settings.ini" written whole or not at all. Qt's settings object works on a
// work file beside it ("settings.ini.work"), never on the file itself: each
// step starts with the work file holding what the settings file holds then
// (a hard link to it, else a copy), so Qt takes in what another process
// saved, and Qt writes its merge there as it always does, through a temporary
// file renamed over it. Qt renames even when the disk took only part of the
// bytes; what it wrote is therefore checked (a line for every key, ending
// with a line break, UTF-8 text) before a checked write beside the settings
// file puts it in place, owner-only. One process at a time, under the lock
// Qt itself takes on the settings file.
class ZRCORE_EXPORT ZRSettingsFile
{
public:
    explicit ZRSettingsFile(const QString &path);

    const QString &path() const { return m_path; }
    // Where Qt's settings object is to work.
    static QString workPathOf(const QString &path);

    // Runs `step` (Qt reads or syncs the work file; it returns how many keys
    // the settings object then holds) over a work file that holds what the
    // settings file holds now; when Qt wrote the work file, what it wrote
    // replaces the settings file once checked. False, with the reason in
    // `error`, when the settings file could not be brought up to date (then
    // `step` may not have run).
    bool run(const std::function<qsizetype()> &step, QString *error);
    // Removes the work file (the store closes).
    void removeWork();

    // Whether `text` is what Qt writes for `keys` keys, whole.
    static bool holdsWhole(QByteArrayView text, qsizetype keys);

private:
    bool prepareWork(QString *error);

    QString m_path;
    // The work file as prepared: Qt wrote it when it is another file now.
    ino_t m_preparedInode = 0;
};
