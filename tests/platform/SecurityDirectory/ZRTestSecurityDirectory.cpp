/*
 * Builds an in-memory list of securities, the fixed well-known ones first and the generated ones
 * after, and answers directory and search requests from it. attach() sends both routes to
 * answer(), which logs the request, uses up a scripted failure if one waits for that path, and
 * otherwise hands over to directoryJson() or searchJson(). The list, the replacement body, the
 * failures and the request log share one mutex that is not recursive, so a method holding it must
 * not call another that locks. writeReferenceDatabase() puts a copy of the same list into an
 * SQLite file.
 */
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include "platform/ZRTestHttpServer.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>
#include <QUuid>

#include <cstdio>

namespace {

// Name parts of the generated securities: simplified, traditional, English.
struct Part
{
    const char16_t *simplified;
    const char16_t *traditional;
    const char *english;
    // Pinyin where the English part is not ("kong gu" for "Holdings").
    const char *reading = nullptr;
};
// The market goes by i % 4 and the head by i % 16, so each head stays with one market: entries 0,
// 4, 8 and 12 (Hua, Dong, Yong, An) are only ever used for hk. Adding or removing heads changes
// this pairing and every generated name after it.
const Part kHeads[] = {
    {u"华", u"華", "Hua"},   {u"中", u"中", "Zhong"}, {u"金", u"金", "Jin"},   {u"新", u"新", "Xin"},
    {u"东", u"東", "Dong"},  {u"海", u"海", "Hai"},   {u"天", u"天", "Tian"},  {u"恒", u"恒", "Heng"},
    {u"永", u"永", "Yong"},  {u"百", u"百", "Bai"},   {u"星", u"星", "Xing"},  {u"龙", u"龍", "Long"},
    {u"安", u"安", "An"},    {u"信", u"信", "Xin"},   {u"万", u"萬", "Wan"},   {u"宝", u"寶", "Bao"},
};
const Part kMiddles[] = {
    {u"润", u"潤", "run"},   {u"达", u"達", "da"},   {u"丰", u"豐", "feng"}, {u"泰", u"泰", "tai"},
    {u"远", u"遠", "yuan"},  {u"美", u"美", "mei"},  {u"盛", u"盛", "sheng"}, {u"通", u"通", "tong"},
    {u"光", u"光", "guang"}, {u"科", u"科", "ke"},   {u"利", u"利", "li"},   {u"创", u"創", "chuang"},
};
const Part kTails[] = {
    {u"控股", u"控股", "Holdings", "kong gu"},   {u"集团", u"集團", "Group", "ji tuan"},
    {u"科技", u"科技", "Technology", "ke ji"},   {u"地产", u"地產", "Properties", "di chan"},
    {u"能源", u"能源", "Energy", "neng yuan"},   {u"医药", u"醫藥", "Pharma", "yi yao"},
    {u"银行", u"銀行", "Bank", "yin hang"},      {u"汽车", u"汽車", "Motors", "qi che"},
    {u"电力", u"電力", "Power", "dian li"},      {u"基金", u"基金", "Fund", "ji jin"},
    {u"指数", u"指數", "Index", "zhi shu"},
};
const char *const kMarkets[] = {"hk", "us", "sh", "sz"};

QString fromUtf16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QString readingOf(const Part &part)
{
    // Heads and middles are pinyin already, so lower case is enough ("Hua" gives "hua"); the tails
    // are translated words and carry their own reading.
    return part.reading ? QString::fromLatin1(part.reading) : QString::fromLatin1(part.english).toLower();
}

// The pinyin of the well-known securities' Chinese short names.
const QHash<QString, QString> &wellKnownReadings()
{
    static const QHash<QString, QString> readings = {
        {"hk/00700", "teng xun kong gu"},  {"hk/00005", "hui feng kong gu"},
        {"hk/02318", "zhong guo ping an"}, {"hk/09988", "a li ba ba"},
        {"hk/01398", "gong shang yin hang"}, {"hk/01055", "zhong guo nan fang hang kong"},
        {"hk/00800", "heng sheng zhi shu"}, {"hk/02800", "ying fu ji jin"},
        {"us/AAPL", "ping guo"},           {"us/TSLA", "te si la"},
        {"us/BABA", "a li ba ba"},         {"us/TME", "teng xun yin yue"},
        {"sh/600519", "gui zhou mao tai"}, {"sz/000001", "ping an yin hang"},
        {"hk/02999", "xin xing ke chuang"},
    };
    return readings;
}

// The whole spelling and the initials of a reading: what typed pinyin is matched against.
QStringList spellingsOf(const QString &reading)
{
    // Skipping empty parts keeps doubled spaces from yielding an empty syllable, on which front()
    // below would not be valid.
    const QStringList syllables = reading.split(u' ', Qt::SkipEmptyParts);
    // Securities without a Chinese name have no reading and so cannot be found by pinyin.
    if (syllables.isEmpty())
        return {};
    QString initials;
    for (const QString &syllable : syllables)
        initials.append(syllable.front());
    // "teng xun kong gu" becomes "tengxunkonggu" and "txkg".
    return {syllables.join(QString()), initials};
}

QList<ZRTestSecurityDirectory::Security> wellKnown()
{
    using S = ZRTestSecurityDirectory::Security;
    auto make = [](const char *market, const char *symbol, const char *type, const char16_t *cn,
                   const char16_t *cnShort, const char16_t *tc, const char16_t *tcShort, const char *en,
                   const char *enShort, QStringList aliases, int hot) {
        S s;
        s.market = QString::fromLatin1(market);
        s.symbol = QString::fromLatin1(symbol);
        // Needs market and symbol set above, as the key is "hk/00700"; a security missing from the
        // table gets an empty reading.
        s.reading = wellKnownReadings().value(s.market + u'/' + s.symbol);
        s.type = QString::fromLatin1(type);
        s.chineseName = fromUtf16(cn);
        s.chineseShortName = fromUtf16(cnShort);
        s.traditionalName = fromUtf16(tc);
        s.traditionalShortName = fromUtf16(tcShort);
        s.englishName = QString::fromUtf8(en);
        s.englishShortName = QString::fromUtf8(enShort);
        s.aliases = aliases;
        s.hotDegree = hot;
        return s;
    };
    QList<S> out = {
        make("hk", "00700", "stock", u"腾讯控股有限公司", u"腾讯控股", u"騰訊控股有限公司", u"騰訊控股",
             "Tencent Holdings Limited", "TENCENT", {"TCEHY", QStringLiteral("鹅厂")}, 9800),
        make("hk", "00005", "stock", u"汇丰控股有限公司", u"汇丰控股", u"滙豐控股有限公司", u"滙豐控股",
             "HSBC Holdings plc", "HSBC HOLDINGS", {"HSBC"}, 8800),
        make("hk", "02318", "stock", u"中国平安保险(集团)股份有限公司", u"中国平安", u"中國平安保險(集團)股份有限公司",
             u"中國平安", "Ping An Insurance (Group) Company of China, Ltd.", "PING AN", {"PA"}, 8600),
        make("hk", "09988", "stock", u"阿里巴巴集团控股有限公司", u"阿里巴巴-W", u"阿里巴巴集團控股有限公司",
             u"阿里巴巴-SW", "Alibaba Group Holding Limited", "BABA-W", {"BABA"}, 9500),
        make("hk", "01398", "stock", u"中国工商银行股份有限公司", u"工商银行", u"中國工商銀行股份有限公司",
             u"工商銀行", "Industrial and Commercial Bank of China Limited", "ICBC", {"ICBC"}, 7000),
        make("hk", "01055", "stock", u"中国南方航空股份有限公司", u"中国南方航空", u"中國南方航空股份有限公司",
             u"中國南方航空", "China Southern Airlines Company Limited", "CHINA SOUTH AIR", {}, 3000),
        make("hk", "00800", "index", u"恒生指数", u"恒生指数", u"恒生指數", u"恒生指數", "Hang Seng Index", "HSI",
             {"HSI"}, 9900),
        make("hk", "02800", "fund", u"盈富基金", u"盈富基金", u"盈富基金", u"盈富基金", "Tracker Fund of Hong Kong",
             "TRACKER FUND", {}, 6000),
        make("us", "AAPL", "stock", u"苹果公司", u"苹果", u"蘋果公司", u"蘋果", "Apple Inc.", "Apple", {}, 9700),
        make("us", "TSLA", "stock", u"特斯拉公司", u"特斯拉", u"特斯拉公司", u"特斯拉", "Tesla, Inc.", "Tesla", {},
             9600),
        make("us", "BABA", "stock", u"阿里巴巴集团", u"阿里巴巴", u"阿里巴巴集團", u"阿里巴巴",
             "Alibaba Group Holding Limited", "Alibaba", {"09988"}, 9400),
        make("us", "TME", "stock", u"腾讯音乐娱乐集团", u"腾讯音乐", u"騰訊音樂娛樂集團", u"騰訊音樂",
             "Tencent Music Entertainment Group", "Tencent Music", {}, 5000),
        make("us", "MSFT", "stock", u"", u"", u"", u"", "Microsoft Corporation", "Microsoft", {}, 9000),
        make("us", "HUNDRED", "fund", u"", u"", u"", u"", "100% Dividend Fund", "100% Dividend", {}, 100),
        make("us", "UNDERSCORE", "stock", u"", u"", u"", u"", "Under_Score Holdings", "Under_Score", {}, 100),
        make("us", "BANG", "stock", u"", u"", u"", u"", "Bang! Corporation", "Bang!", {}, 100),
        make("us", "XO", "stock", u"", u"", u"", u"", "X Ltd O", "XO", {}, 100),
        make("sh", "600519", "stock", u"贵州茅台酒股份有限公司", u"贵州茅台", u"貴州茅台酒股份有限公司",
             u"貴州茅台", "Kweichow Moutai Co., Ltd.", "MOUTAI", {}, 9000),
        make("sz", "000001", "stock", u"平安银行股份有限公司", u"平安银行", u"平安銀行股份有限公司", u"平安銀行",
             "Ping An Bank Co., Ltd.", "PAB", {}, 7000),
    };
    // Listed after the official directory was made: only the search knows them.
    S fresh = make("hk", "02999", "stock", u"新星科创控股", u"新星科创", u"新星科創控股", u"新星科創",
                   "Nova Star Innovation Holdings", "NOVA STAR", {"NOVASTAR"}, 300);
    // directoryJson() leaves this one out while searchJson() finds it, which lets a test meet a
    // search hit that the directory does not list.
    fresh.searchOnly = true;
    out.append(fresh);
    return out;
}

QJsonObject directoryEntry(const ZRTestSecurityDirectory::Security &s)
{
    return QJsonObject{{"market", s.market.toUpper()},
                       {"rawSymbol", s.symbol},
                       {"secu_type", s.type},
                       {"chinese_name", s.chineseName},
                       {"chinese_short_name", s.chineseShortName},
                       {"traditional_name", s.traditionalName},
                       {"traditional_short_name", s.traditionalShortName},
                       {"english_name", s.englishName},
                       {"english_short_name", s.englishShortName}};
}

// Maps a type to the number sent as "first" in a search hit; a type that is neither fund nor index
// counts as 1, like a stock.
int kindOfType(const QString &type)
{
    return type == QLatin1String("fund") ? 2 : type == QLatin1String("index") ? 6 : 1;
}

} // namespace

// The well-known securities come first, and searchJson() walks the list in order up to its size
// limit, so they win over generated ones matching the same keyword. The generated part depends on
// the index alone: every run gives the same securities, and a larger count only appends to a
// smaller one's list.
ZRTestSecurityDirectory::ZRTestSecurityDirectory(int generated)
    : m_securities(wellKnown())
{
    const int heads = int(std::size(kHeads));
    const int middles = int(std::size(kMiddles));
    const int tails = int(std::size(kTails));
    for (int i = 0; i < generated; ++i) {
        const Part &h = kHeads[i % heads];
        const Part &m = kMiddles[(i / heads) % middles];
        // Head and middle repeat every 192 entries, while the tail moves on by six from one such
        // block to the next, so names stay distinct for the first 2112 entries; number 2112 is
        // named like number 0 but has another code. Number 200 takes head 8, middle 0 and tail 201
        // % 11 = 3: "Yongrun Properties Limited".
        const Part &t = kTails[(i / (heads * middles) + i) % tails];
        const QString market = QString::fromLatin1(kMarkets[i % 4]);
        Security s;
        s.market = market;
        // The index is part of every code, which keeps codes apart within a market: 0 gives hk
        // 10000, 5 gives us ZB5, 2 gives sh 600002 and 3 gives sz 300003. hk codes hold five
        // digits, so they are unique only up to index 89999. The well-known hk codes lie below
        // 10000, and sh 600519 is not met because index 519 falls to sz.
        if (market == QLatin1String("hk"))
            s.symbol = QStringLiteral("%1").arg(10000 + i, 5, 10, QLatin1Char('0')).right(5);
        else if (market == QLatin1String("us"))
            s.symbol = QStringLiteral("Z%1%2").arg(QChar(u'A' + (i / 4) % 26)).arg(i);
        else
            s.symbol = QStringLiteral("%1").arg((market == QLatin1String("sh") ? 600000 : 300000) + i);
        // The string_view makes this a comparison of text; two plain char pointers would compare
        // addresses.
        s.type = t.english == std::string_view("Fund") ? QStringLiteral("fund")
                 : t.english == std::string_view("Index") ? QStringLiteral("index")
                                                          : QStringLiteral("stock");
        const QString shortCn = fromUtf16(h.simplified) + fromUtf16(m.simplified) + fromUtf16(t.simplified);
        const QString shortTc = fromUtf16(h.traditional) + fromUtf16(m.traditional) + fromUtf16(t.traditional);
        s.chineseShortName = shortCn;
        // The syllables must stay separated by spaces, since spellingsOf() takes the initials from
        // them: "hua run kong gu" gives "hrkg".
        s.reading = QStringList{readingOf(h), readingOf(m), readingOf(t)}.join(u' ');
        s.chineseName = shortCn + QStringLiteral("有限公司");
        s.traditionalShortName = shortTc;
        s.traditionalName = shortTc + QStringLiteral("有限公司");
        s.englishName = QStringLiteral("%1%2 %3 Limited").arg(QLatin1String(h.english), QLatin1String(m.english),
                                                               QLatin1String(t.english));
        // The first two words, so "Huarun Holdings Limited" is shortened to "HUARUN HOLDINGS".
        s.englishShortName = s.englishName.section(u' ', 0, 1).toUpper();
        if (i % 7 == 0)
            s.aliases = {QStringLiteral("ALIAS%1").arg(i)};
        // Scatters the degrees over 0 to 4999 instead of rising with the index: 0, 2919, 838 for
        // the first three. 7919 shares no factor with 5000, so no value repeats within 5000
        // entries.
        s.hotDegree = (i * 7919) % 5000;
        m_securities.append(s);
    }
}

void ZRTestSecurityDirectory::attach(ZRTestHttpServer &server)
{
    // The handlers keep a pointer to this object, so it has to outlive their use by the server.
    server.route("GET", kDirectoryPath, [this](const ZRTestHttpRequest &r) { return answer(r); });
    server.route("GET", kSearchPath, [this](const ZRTestHttpRequest &r) { return answer(r); });
}

QList<ZRTestSecurityDirectory::Security> ZRTestSecurityDirectory::securities() const
{
    // Returns a copy, so callers can walk it without the lock while add() goes on elsewhere.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_securities;
}

void ZRTestSecurityDirectory::add(const Security &security)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nothing checks for duplicates: a security added twice is listed and found twice.
    m_securities.append(security);
}

void ZRTestSecurityDirectory::setDirectoryBody(const QByteArray &body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_directoryBody = body;
}

void ZRTestSecurityDirectory::failNext(const QByteArray &path, int status, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One entry per failing answer, used up in order: a 500 with count 2 followed by a 404 for the
    // same path gives 500, 500, 404 and then normal answers. A count of zero or less adds nothing.
    for (int i = 0; i < count; ++i)
        m_failures.append({path, status});
}

QList<ZRTestHttpRequest> ZRTestSecurityDirectory::requests(const QByteArray &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<ZRTestHttpRequest> out;
    // Requests answered with a scripted failure are included, as answer() logs before it looks for
    // failures.
    for (const ZRTestHttpRequest &r : m_requests)
        if (path.isEmpty() || r.path == path)
            out.append(r);
    return out;
}

QByteArray ZRTestSecurityDirectory::directoryJson() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonArray list;
    for (const Security &s : m_securities)
        if (!s.searchOnly)
            list.append(directoryEntry(s));
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"list", list}}}}).toJson(QJsonDocument::Compact);
}

QByteArray ZRTestSecurityDirectory::searchJson(const QString &keyword, int size, const QByteArray &language) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Folding the case here and in each text below makes the match ignore case; the trimming means
    // a keyword of blanks counts as empty and finds nothing.
    const QString q = keyword.trimmed().toCaseFolded();
    const bool english = language.startsWith("en");
    QJsonArray result;
    for (const Security &s : m_securities) {
        // Tested before each security, so the result never exceeds the size, and a size of zero or
        // less gives an empty list. Hits come in list order; the hot degree plays no part.
        if (result.size() >= size || q.isEmpty())
            break;
        const QStringList texts = {s.symbol, s.chineseName, s.chineseShortName, s.traditionalShortName,
                                   s.englishName, s.englishShortName};
        // Names, codes and aliases match anywhere in the text, and as plain text: "%" and "_"
        // stand for themselves, so "100%" finds "100% Dividend".
        bool hit = false;
        for (const QString &t : texts + s.aliases)
            hit = hit || t.toCaseFolded().contains(q);
        // Pinyin matches from the start only: "tengx" and "txk" find "teng xun kong gu", but "xun"
        // does not. Short letter runs would otherwise hit far too many spellings.
        for (const QString &spelling : spellingsOf(s.reading))
            hit = hit || spelling.startsWith(q);
        if (!hit)
            continue;
        // The code leads the list and the aliases follow, so the list is never empty.
        QJsonArray keys;
        keys.append(s.symbol);
        for (const QString &a : s.aliases)
            keys.append(a);
        result.append(QJsonObject{{"mkt", s.market.toUpper()},
                                  {"rawSymbol", s.symbol},
                                  {"first", kindOfType(s.type)},
                                  {"name", english ? s.englishShortName : s.chineseShortName},
                                  {"keyList", keys}});
    }
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact);
}

bool ZRTestSecurityDirectory::writeReferenceDatabase(const QString &path, bool withHotDegree) const
{
    // Qt keeps connections in a table shared by the whole program, so a unique name stops two
    // calls from replacing each other's connection.
    const QString name = QUuid::createUuid().toString();
    // Written beside the path and renamed over it: platforms started side by
    // side for one program folder never write into each other's file, and a
    // client reading the old one keeps it whole.
    const QString written = path + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The database and query objects live in this inner block because removeDatabase() below
        // requires that nothing still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(written);
        // One transaction around all rows spares SQLite a separate commit for each insert. From
        // here on ok carries the first failure through, and the later steps are skipped.
        ok = db.open() && db.transaction();
        QSqlQuery q(db);
        ok = ok && q.exec(withHotDegree ? QStringLiteral("CREATE TABLE reference(market TEXT, code TEXT, "
                                                         "aliases_json TEXT, hot_degree INTEGER)")
                                        : QStringLiteral("CREATE TABLE reference(market TEXT, code TEXT, "
                                                         "aliases_json TEXT)"));
        ok = ok && q.prepare(withHotDegree ? QStringLiteral("INSERT INTO reference VALUES(?,?,?,?)")
                                           : QStringLiteral("INSERT INTO reference VALUES(?,?,?)"));
        // Works on a copy, so the mutex is not held during the slow file writes.
        for (const Security &s : securities()) {
            if (!ok)
                break;
            q.bindValue(0, s.market);
            q.bindValue(1, s.symbol);
            // Stored as a JSON array: ["HSBC"] for one alias, [] for none.
            q.bindValue(2, QString::fromUtf8(
                               QJsonDocument(QJsonArray::fromStringList(s.aliases)).toJson(QJsonDocument::Compact)));
            // The fourth placeholder exists only in the statement with hot degrees.
            if (withHotDegree)
                q.bindValue(3, s.hotDegree);
            ok = q.exec();
        }
        ok = ok && db.commit();
        // Ends the statement before the connection closes, so that it holds nothing open in the
        // file.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // QFile::rename() would refuse a path that already exists, whereas replacing an existing file
    // is the point here. It runs only after the commit succeeded and the connection was closed.
    ok = ok && std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(written);
    return ok;
}

// The lock is taken in short blocks and released before directoryJson() or searchJson() is called,
// as both lock the same mutex and would otherwise deadlock.
ZRTestHttpReply ZRTestSecurityDirectory::answer(const ZRTestHttpRequest &request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.append(request);
        for (qsizetype i = 0; i < m_failures.size(); ++i) {
            if (m_failures.at(i).first == request.path) {
                // Taking the entry out makes it count once; failures waiting for other paths stay
                // queued.
                const int status = m_failures.takeAt(i).second;
                return ZRTestHttpReply::text(status, "{\"error\":\"scripted failure\"}", "application/json");
            }
        }
    }
    if (request.path == kDirectoryPath) {
        QByteArray body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            body = m_directoryBody;
        }
        return ZRTestHttpReply::text(200, body.isEmpty() ? directoryJson() : body, "application/json");
    }
    // Every path but the directory's ends up here, which is enough because attach() registers just
    // the two.
    const QUrlQuery query(QString::fromUtf8(request.query));
    const QString keyword = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    // Without a size 20 hits are allowed; a size that is not a number reads as 0 and gives an
    // empty result.
    const int size = query.hasQueryItem(QStringLiteral("size")) ? query.queryItemValue(QStringLiteral("size")).toInt()
                                                                : 20;
    return ZRTestHttpReply::text(200, searchJson(keyword, size, request.header("X-lang")), "application/json");
}
