/*
 * Turns the bytes of a "lang.ini" into a table: load reads the file, and parse keeps the lines
 * whose key readId accepts as an id.
 */
#include "ZRBaseBiz/Lang/ZRLangTable.h"

#include <QFile>

namespace {

bool readId(const QString &key, quint32 &id)
{
    if (key.isEmpty())
        return false;
    // Digits are checked one by one because toULongLong would also accept a leading plus sign.
    for (QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const qulonglong value = key.toULongLong(&ok);
    // 4294967295 is the largest id; 4294967296 is refused, where the cast below would wrap it to
    // 0.
    if (!ok || value > 0xFFFFFFFFull)
        return false;
    id = quint32(value);
    return true;
}

} // namespace

namespace ZRLangFile {

std::shared_ptr<const ZRLangTable> load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.exists() ? file.errorString() : QString();
        return nullptr;
    }
    return parse(file.readAll());
}

std::shared_ptr<const ZRLangTable> parse(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    auto table = std::make_shared<ZRLangTable>();
    const QString text = QString::fromUtf8(bytes);
    for (const QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = raw.trimmed(); // also drops the CR of CR LF
        if (line.isEmpty() || line.front() == QLatin1Char('#'))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        quint32 id = 0;
        if (!readId(line.left(eq).trimmed().toString(), id))
            continue;
        // Blanks after "=" belong to the text: "7 = Open" stores " Open" under 7. Trailing blanks
        // went with the trimming of the line.
        table->insert(id, line.mid(eq + 1).toString());
    }
    return table;
}

} // namespace ZRLangFile
