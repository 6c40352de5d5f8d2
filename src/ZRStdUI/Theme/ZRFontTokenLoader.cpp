/*
 * Reads named font tokens from an XML file and turns them into style-sheet declarations. load()
 * walks the document, hands each token element to readToken(), and collects the results in a new
 * map that replaces the shared one only at the end. Lookups and expand() read that map, so before
 * the first successful load they find nothing.
 */
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// A size or line height: a whole number above 0, else the field keeps its value.
void readPositive(const QString &token, const QString &element, const QString &text, int &field)
{
    // "14" is accepted, while "14px", "0" and "-3" leave the field as it was and log a warning.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok && value > 0) {
        field = value;
        return;
    }
    ZRLOG_WARN(StdUI, "[font_token] token='{}' <{}>='{}' 非法，保留默认值 {}", token, element, text, field);
}

ZRFontTokenLoader::FontToken readToken(QXmlStreamReader &reader, const QString &name)
{
    ZRFontTokenLoader::FontToken token;
    // Runs until the token's own end tag, so the caller's loop continues right behind this token.
    while (reader.readNextStartElement()) {
        const QString element = reader.name().toString();
        // A child element nested inside a field raises a reader error, which makes load() reject
        // the whole file. Unknown elements holding plain text are read past and ignored.
        const QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
        if (element == QLatin1String("font_size"))
            readPositive(name, element, text, token.fontSize);
        else if (element == QLatin1String("line_height"))
            readPositive(name, element, text, token.lineHeight);
        else if (element == QLatin1String("weight"))
            token.weight = text;
        else if (element == QLatin1String("bold_weight"))
            token.boldWeight = text;
    }
    return token;
}

} // namespace

ZRFontTokenLoader &ZRFontTokenLoader::instance()
{
    static ZRFontTokenLoader loader;
    return loader;
}

ZRFontTokenLoader::ZRFontTokenLoader() = default;
ZRFontTokenLoader::~ZRFontTokenLoader() = default;

bool ZRFontTokenLoader::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ZRLOG_WARN(StdUI, "[font_token] 打开失败 path='{}'", path);
        return false;
    }
    auto tokens = std::make_shared<QMap<QString, FontToken>>();
    QXmlStreamReader reader(&file);
    // Token elements are found at whatever depth they stand; the names of the elements around them
    // are not checked.
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("font_token"))
            continue;
        if (!reader.attributes().hasAttribute(QLatin1String("name"))) {
            ZRLOG_WARN(StdUI, "[font_token] 节点缺少 name 属性，已跳过");
            reader.skipCurrentElement();
            continue;
        }
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        const FontToken token = readToken(reader, name);
        // A token cut short by an error is not stored. If a name occurs twice, the later token
        // wins.
        if (!reader.hasError())
            tokens->insert(name, token);
    }
    file.close();
    if (reader.hasError() || tokens->isEmpty()) {
        ZRLOG_WARN(StdUI, "[font_token] 解析失败 path='{}' error='{}'", path,
                   reader.hasError() ? reader.errorString() : QString());
        return false;
    }
    // The old map is released here unless something else shares it, which ends the life of
    // pointers handed out by token().
    m_tokens = std::move(tokens);
    ZRLOG_INFO(StdUI, "[font_token] 已加载 {} 个 token，path='{}'", m_tokens->size(), path);
    return true;
}

const ZRFontTokenLoader::FontToken *ZRFontTokenLoader::token(const QString &name) const
{
    if (!m_tokens)
        return nullptr;
    const auto it = m_tokens->constFind(name);
    return it == m_tokens->constEnd() ? nullptr : &it.value();
}

QString ZRFontTokenLoader::expand(const QString &name, bool bold) const
{
    const FontToken *t = token(name);
    if (!t) {
        ZRLOG_WARN(StdUI, "[font_token] 未找到 token='{}'（font-token: 指令被忽略）", name);
        return {};
    }
    QString text = QStringLiteral("font-size:%1px;").arg(t->fontSize);
    // A bold request for a token without a bold weight uses the normal one. With size 14 and bold
    // weight "600", a bold request gives "font-size:14px; font-weight:600;".
    const QString &weight = (bold && !t->boldWeight.isEmpty()) ? t->boldWeight : t->weight;
    if (!weight.isEmpty())
        text += QStringLiteral(" font-weight:%1;").arg(weight);
    return text;
}

int ZRFontTokenLoader::tokenCount() const
{
    return m_tokens ? int(m_tokens->size()) : 0;
}
