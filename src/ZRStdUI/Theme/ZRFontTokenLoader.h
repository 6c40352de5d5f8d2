#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QMap>
#include <QString>

#include <memory>

// The named font sizes of the widget set ("font_token.xml"): pixel size,
// line height and the weight texts. Controls look tokens up by name; the
// style-sheet translator expands "font-token:" declarations with them.
class ZRSTDUI_EXPORT ZRFontTokenLoader
{
public:
    struct FontToken
    {
        int fontSize = 12;
        int lineHeight = 16;
        QString weight;
        QString boldWeight;
    };

    static ZRFontTokenLoader &instance();

    // Replaces the whole table only when the file reads without an XML error
    // and holds at least one token; otherwise the table stays as it was.
    bool load(const QString &path);
    // Valid until the next successful load; null for an unknown name.
    const FontToken *token(const QString &name) const;
    // "font-size:Npx;" plus " font-weight:W;" when the chosen weight is set;
    // empty (with a warning) for an unknown name.
    QString expand(const QString &name, bool bold) const;
    int tokenCount() const;

    ZRFontTokenLoader(const ZRFontTokenLoader &) = delete;
    ZRFontTokenLoader &operator=(const ZRFontTokenLoader &) = delete;

private:
    ZRFontTokenLoader();
    ~ZRFontTokenLoader();

    std::shared_ptr<const QMap<QString, FontToken>> m_tokens;
};
