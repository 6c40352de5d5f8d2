// Market-data URL building and reply list extraction. The input's first line
// is a path, further lines "key=value" query entries, the whole input also a
// reply body. Promises: a built URL keeps the base's scheme, host and port;
// the query decodes back to exactly the entries given; list extraction of
// any reply is bounded by the reply.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/Quote/Http/ZRQuoteUrl.h"

#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QByteArray input = zrfuzz::bytes(data, size);
    const QList<QByteArray> lines = input.split('\n');
    const QString path = QString::fromUtf8(lines.value(0));
    QMap<QString, QString> query;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        query.insert(QString::fromUtf8(lines[i].left(eq < 0 ? lines[i].size() : eq)),
                     eq < 0 ? QString() : QString::fromUtf8(lines[i].mid(eq + 1)));
    }

    for (const QString base : {QStringLiteral("https://md.example.com"), QStringLiteral("http://127.0.0.1:8080")}) {
        const std::optional<QString> url = ZRQuoteUrl::build(base, path, query);
        if (!url)
            continue;
        const QUrl built(*url);
        const QUrl origin(base);
        ZR_FUZZ_CHECK(built.scheme() == origin.scheme());
        ZR_FUZZ_CHECK(built.host() == origin.host());
        ZR_FUZZ_CHECK(built.port() == origin.port());
    }

    const QString joined = ZRQuoteUrl::joinQuery(query);
    const QList<QPair<QString, QString>> items = QUrlQuery(joined).queryItems(QUrl::FullyDecoded);
    if (!query.isEmpty()) {
        ZR_FUZZ_CHECK(items.size() == query.size());
        qsizetype i = 0;
        for (auto it = query.cbegin(); it != query.cend() && i < items.size(); ++it, ++i)
            ZR_FUZZ_CHECK(items[i].first == it.key() && items[i].second == it.value());
    }

    const QJsonDocument doc = QJsonDocument::fromJson(input);
    const QJsonValue reply = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    ZR_FUZZ_CHECK(zrExtractJsonList(reply).size() <= qsizetype(size));
    return 0;
}
