#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QHash>
#include <QString>

#include <memory>

// One language's texts by id, as read from a "lang.ini". Immutable once built.
using ZRLangTable = QHash<quint32, QString>;

namespace ZRLangFile {

// The parsed file; null when it cannot be opened, with the reason in `error`
// (when given) unless there is no such file. Lines that break the format are
// skipped; a repeated id keeps its last text.
ZRBASEBIZ_EXPORT std::shared_ptr<const ZRLangTable> load(const QString &path, QString *error = nullptr);
// The table of a file's bytes, by the same rules.
ZRBASEBIZ_EXPORT std::shared_ptr<const ZRLangTable> parse(QByteArray bytes);

} // namespace ZRLangFile
