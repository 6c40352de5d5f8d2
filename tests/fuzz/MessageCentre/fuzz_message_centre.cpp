// Message-centre readers and decisions. The input is read as a push, a news
// push, unread counters and a kick-out notice, and is also taken whole as an
// open target. Whatever the open-target check lets through is an http or
// https address with a host, or a link of the client's own scheme with a
// target: never "javascript:", "file:" or a scheme-relative "//host".
#include "ZRFuzzSupport.h"

#include "ZRBizData/MessageCentre/ZRAccountFillResult.h"
#include "ZRBizData/MessageCentre/ZRMcKickNotice.h"
#include "ZRBizData/MessageCentre/ZRMcOpenTarget.h"
#include "ZRBizData/MessageCentre/ZRMcPushPayload.h"
#include "ZRBizData/MessageCentre/ZRMsgPushParams.h"
#include "ZRBizData/MessageCentre/ZRUnreadSummary.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

void checkTarget(const QString &target)
{
    const QString t = target.trimmed();
    const QString lower = t.toLower();
    ZR_FUZZ_CHECK(zrMcOpenTargetAllowed(EnZRMcOpenAction::None, target));
    if (zrMcOpenTargetAllowed(EnZRMcOpenAction::WebAddress, target)) {
        ZR_FUZZ_CHECK(lower.startsWith(QLatin1StringView("http://")) || lower.startsWith(QLatin1StringView("https://")));
        const QUrl url(t, QUrl::TolerantMode);
        ZR_FUZZ_CHECK(url.isValid() && !url.host().isEmpty());
        ZR_FUZZ_CHECK(url.scheme() == QLatin1StringView("http") || url.scheme() == QLatin1StringView("https"));
    }
    if (zrMcOpenTargetAllowed(EnZRMcOpenAction::AppLink, target)) {
        ZR_FUZZ_CHECK(lower.startsWith(QLatin1StringView("zorathquill://")));
        ZR_FUZZ_CHECK(t.size() > QLatin1StringView("zorathquill://").size());
    }
    for (const EnZRMcOpenAction a : {EnZRMcOpenAction::WebAddress, EnZRMcOpenAction::AppLink}) {
        if (zrMcOpenTargetAllowed(a, target)) {
            ZR_FUZZ_CHECK(!lower.startsWith(QLatin1StringView("javascript:")));
            ZR_FUZZ_CHECK(!lower.startsWith(QLatin1StringView("file:")));
            ZR_FUZZ_CHECK(!lower.startsWith(QLatin1StringView("//")));
        }
    }
    ZR_FUZZ_CHECK(!zrMcOpenTargetAllowed(static_cast<EnZRMcOpenAction>(3), target));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = zrfuzz::bytes(data, size);
    checkTarget(QString::fromUtf8(bytes));

    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();

    const ZRMcPushPayload push = ZRMcPushPayload::fromJson(o);
    checkTarget(push.openTarget);
    const EnZRMcOpenAction action = push.openAction();
    ZR_FUZZ_CHECK(action == EnZRMcOpenAction::None || push.isKnownType());
    ZR_FUZZ_CHECK(!push.isUserVisible() || push.isKnownType());
    const QString key = zrMcDedupeKey(push, 42);
    ZR_FUZZ_CHECK(key.startsWith(QStringLiteral("42:%1:").arg(push.pushType)));
    if (push.id != 0)
        ZR_FUZZ_CHECK(key == QStringLiteral("42:%1:%2").arg(push.pushType).arg(push.id));
    ZR_FUZZ_CHECK(key.size() < 128); // never carries the texts themselves

    const ZRMsgPushParams news = ZRMsgPushParams::fromJson(o);
    checkTarget(news.target);
    const ZRUnreadSummary unread = ZRUnreadSummary::fromJson(o);
    ZR_FUZZ_CHECK(unread.equals(unread));

    const ZRMcKickNotice kick = ZRMcKickNotice::fromJson(o);
    ZR_FUZZ_CHECK(kick.uin == kick.uin.trimmed() && kick.session == kick.session.trimmed());
    bool numeric = false;
    const quint64 uin = kick.uin.toULongLong(&numeric);
    if (numeric && zrKickMatchesSession(kick, uin, kick.session.toStdString())) {
        // Only plain digits match (leading zeros read as base-10 digits too).
        ZR_FUZZ_CHECK(kick.type == 2 && uin != 0 && !kick.session.isEmpty());
        for (const QChar c : kick.uin)
            ZR_FUZZ_CHECK(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    ZR_FUZZ_CHECK(!zrKickMatchesSession(kick, 0, "s") && !zrKickMatchesSession(kick, 1, std::string()));

    const ZRAccountFillResult filled = zrFillAccountPlaceholder(push.title, kick.uin);
    ZR_FUZZ_CHECK(filled.hasResidualPlaceholder == filled.text.contains(QLatin1StringView("{{")));
    ZR_FUZZ_CHECK(filled.replacedCount == push.title.count(QLatin1StringView("{{quillId}}")));
    return 0;
}
