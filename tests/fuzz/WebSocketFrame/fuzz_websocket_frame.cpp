// WebSocket text frames: a heartbeat is answered with exactly one frame that
// is a JSON object holding a whole "hbValue" and is not handed on; any other
// frame is handed on unchanged and answers nothing.
#include "ZRFuzzSupport.h"

#include "ZRCore/Network/ZRWebSocketClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QRegularExpression>

namespace {

// Connected as far as the client can tell; what it sends is kept.
class RecordingClient : public ZRWebSocketClient
{
public:
    bool isConnected() const override { return true; }
    void sendTextMessage(const QString &message) override { sent.append(message); }

    QStringList sent;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static RecordingClient *client = new RecordingClient;
    static QStringList emitted;
    static const bool wired = [] {
        QObject::connect(client, &ZRWebSocketClient::textMessageReceived,
                         [](const QString &message) { emitted.append(message); });
        return true;
    }();
    Q_UNUSED(wired);
    client->sent.clear();
    emitted.clear();

    const QString frame = QString::fromUtf8(zrfuzz::bytes(data, size));
    QMetaObject::invokeMethod(client, "onWsTextMessageReceived", Qt::DirectConnection, Q_ARG(QString, frame));

    if (frame.contains(QLatin1String("\"topic\":\"hb\""))) {
        ZR_FUZZ_CHECK(emitted.isEmpty());
        ZR_FUZZ_CHECK(client->sent.size() == 1);
        static const QRegularExpression reply(QStringLiteral(R"(^\{"act":"hb","hbValue":-?\d{1,19}\}$)"));
        ZR_FUZZ_CHECK(reply.match(client->sent.first()).hasMatch());
        ZR_FUZZ_CHECK(QJsonDocument::fromJson(client->sent.first().toUtf8()).isObject());
        // The server's number echoed, truncated and held inside the int64 range.
        const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8());
        if (doc.isObject()) {
            const qint64 expected = zrfuzz::expectedWhole(doc.object().value(QLatin1String("hbValue")).toDouble(0));
            ZR_FUZZ_CHECK(client->sent.first() == QStringLiteral("{\"act\":\"hb\",\"hbValue\":%1}").arg(expected));
        }
    } else {
        ZR_FUZZ_CHECK(client->sent.isEmpty());
        ZR_FUZZ_CHECK(emitted.size() == 1 && emitted.first() == frame);
    }
    return 0;
}
