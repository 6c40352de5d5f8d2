#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// The per-day count of shown upgrade prompts, kept in "popup.json" of the
// update root: one member "<offer id>_<yyyyMMdd>" per offer shown today.
namespace ZRUpgradePromptQuota {

// "%1_%2": the offer id in decimal and the day as "yyyyMMdd".
ZRBIZDATA_EXPORT QString popupCountKey(int64_t id, const QDate &day);
// updateRoot + "/popup.json".
ZRBIZDATA_EXPORT QString popupCountFile(const QString &updateRoot);

// The count stored under the key in the file's bytes; 0 when absent or not an object.
ZRBIZDATA_EXPORT int32_t countIn(const QByteArray &fileBytes, const QString &key);
ZRBIZDATA_EXPORT int32_t popupShownToday(const QString &updateRoot, int64_t id, const QDate &today);
// Raises the offer's count for today by one, dropping the members of other
// days, and saves the file atomically. The new count, or nothing when the
// file could not be written (the old file stays).
ZRBIZDATA_EXPORT std::optional<int32_t> bumpPopupShownToday(const QString &updateRoot, int64_t id, const QDate &today);

} // namespace ZRUpgradePromptQuota
