/*
 * Looks for signs of damage in turn, from the encoding through stray control characters to the
 * section structure, and returns the first one found as the reason. Empty input counts as sound.
 */
#include "ZRCore/Config/ZRSettingsText.h"

#include <QStringDecoder>

QString ZRSettingsText::damage(QByteArrayView text)
{
    if (text.isEmpty())
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text);
    // The conversion to QString above runs the decoder, so the error flag tells nothing before it.
    if (utf8.hasError())
        return QStringLiteral("bytes that are not UTF-8 text");
    for (const QChar c : decoded) {
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t')
            return QStringLiteral("control characters in its text");
    }
    // A cut right after a section's name leaves that section empty.
    bool lastSectionEmpty = false;
    for (const QStringView raw : QStringView(decoded).split(u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        // Any key line resets this: "[a]\nk=1\n[b]" ends true, "[a]\n[b]\nk=1" ends false.
        lastSectionEmpty = line.startsWith(u'[');
    }
    if (lastSectionEmpty)
        return QStringLiteral("cut short: its last section holds nothing");
    return {};
}
