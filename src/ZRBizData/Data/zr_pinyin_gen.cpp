// Build-time generator of "pinyin-chars.txt": reads the Unihan readings
// (Unihan_Readings.txt) on standard input and writes one line per BMP
// ideograph, "<char>\t<reading>,<reading>,...", tone marks removed and ü
// written as v. The common reading (kMandarin) comes first, then the readings
// of the other dictionaries in order of frequency of use.
#include <QFile>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// "zhōng" -> "zhong", "lǜ" -> "lv"; empty for anything that is not pinyin.
QString plainReading(const QString &toned)
{
    const QString nfd = toned.normalized(QString::NormalizationForm_D);
    QString out;
    for (qsizetype i = 0; i < nfd.size(); ++i) {
        const QChar c = nfd.at(i);
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F) {
            if (c.unicode() == 0x0308 && !out.isEmpty() && out.back() == u'u')
                out.back() = u'v';
            continue;
        }
        const QChar lower = c.toLower();
        if (lower < u'a' || lower > u'z')
            return {};
        out.append(lower);
    }
    return out;
}

void addReadings(QStringList &list, const QStringList &parts)
{
    for (const QString &part : parts) {
        const QString r = plainReading(part);
        if (!r.isEmpty() && !list.contains(r))
            list.append(r);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zr_pinyin_gen <output> < Unihan_Readings.txt\n");
        return 2;
    }
    // Field order of preference: the most common reading first.
    static const QStringList fields = {"kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin"};
    QMap<char16_t, QHash<QString, QString>> values;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 3 || !fields.contains(cols.at(1)) || !cols.at(0).startsWith(QLatin1String("U+")))
            continue;
        bool ok = false;
        const uint code = cols.at(0).mid(2).toUInt(&ok, 16);
        if (!ok || code < 0x3400 || code > 0xFFFF)
            continue;
        values[char16_t(code)].insert(cols.at(1), cols.at(2));
    }

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return 1;
    QTextStream ts(&out);
    ts << "# Readings of Chinese characters, generated from the Unihan database.\n";
    ts << "# <character>\\t<reading>[,<reading>...]; the first reading is the default.\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QStringList readings;
        for (const QString &field : fields) {
            const QString value = it->value(field);
            if (value.isEmpty())
                continue;
            QStringList parts;
            for (const QString &item : value.split(u' ', Qt::SkipEmptyParts)) {
                // "zhōng(4875)", "1494.100:zhōng", "10028.100:zhōng,zhòng"
                QString text = item.section(u':', -1);
                text = text.section(u'(', 0, 0);
                parts += text.split(u',', Qt::SkipEmptyParts);
            }
            addReadings(readings, parts);
        }
        if (!readings.isEmpty())
            ts << QChar(it.key()) << '\t' << readings.join(u',') << '\n';
    }
    ts.flush();
    return ts.status() == QTextStream::Ok ? 0 : 1;
}
