// Bridge requests from pages: any request text reads without failing, and is
// either refused whole or gives an action and an object of parameters with
// the reason any parameters were dropped; any bridge address reads within its
// limit, as a piece of the request or as nothing; any event name and data
// give a script whose name literal neither ends early nor breaks the line.
#include "ZRFuzzSupport.h"

#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// The name literal of an event script ends at its first unescaped quote, right
// before "', ": nothing unescaped before it, no line break at all.
void checkEventScript(const QString &name, const QJsonObject &data)
{
    const QString script = ZRWebViewBridge::buildEventScript(name, data);
    const QString head = QStringLiteral("if(window.__zrClientBridge){window.__zrClientBridge.onEvent('");
    ZR_FUZZ_CHECK(script.startsWith(head));
    qsizetype at = head.size();
    while (at < script.size()) {
        const QChar c = script.at(at);
        ZR_FUZZ_CHECK(c != QLatin1Char('\n') && c != QLatin1Char('\r') && c.unicode() != 0x2028 && c.unicode() != 0x2029);
        if (c == QLatin1Char('\\')) {
            at += 2;
            continue;
        }
        if (c == QLatin1Char('\''))
            break;
        ++at;
    }
    ZR_FUZZ_CHECK(script.mid(at) == QStringLiteral("', ") + QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))
                                       + QStringLiteral(");}"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = zrfuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);

    const ZRBridgeRequest request = ZRWebViewBridge::readRequest(text);
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    ZR_FUZZ_CHECK(request.valid == document.isObject());
    if (!request.valid) {
        ZR_FUZZ_CHECK(request.action.isEmpty() && request.params.isEmpty());
    } else {
        using Issue = ZRBridgeRequest::ParamsIssue;
        ZR_FUZZ_CHECK(request.paramsIssue == Issue::None || request.params.isEmpty());
        if (request.paramsIssue == Issue::UnexpectedType)
            ZR_FUZZ_CHECK(request.paramsType == 1 || request.paramsType == 2 || request.paramsType == 4
                          || request.paramsType == 128);
    }

    // The same text as the page script sends it, and as a raw address.
    using Kind = ZRBridgeSchemeHandler::Message::Kind;
    const QUrl query(ZRBridgeSchemeHandler::addressBase(QStringLiteral("0123abcd")) + QStringLiteral("query?k=a&i=1&r=")
                     + QString::fromLatin1(QUrl::toPercentEncoding(text)));
    const ZRBridgeSchemeHandler::Message read = ZRBridgeSchemeHandler::readMessage(query);
    ZR_FUZZ_CHECK(read.kind == Kind::TooLong || (read.kind == Kind::Query && read.piece == text.toUtf8()));
    const ZRBridgeSchemeHandler::Message raw = ZRBridgeSchemeHandler::readMessage(QUrl(text));
    ZR_FUZZ_CHECK(raw.piece.size() <= ZRBridgeSchemeHandler::kMaxUrlLength);
    if (raw.kind != Kind::Invalid && raw.kind != Kind::TooLong)
        ZR_FUZZ_CHECK(raw.id >= 0 && raw.index >= 0 && raw.index < raw.count && !raw.key.isEmpty());

    checkEventScript(text, request.params);
    return 0;
}
