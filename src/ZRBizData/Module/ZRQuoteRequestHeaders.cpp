/*
 * Builds the quote headers as a snapshot: the timestamp and request id are drawn once per call and
 * stay the same for as long as the map is reused.
 */
#include "ZRBizData/Module/ZRQuoteRequestHeaders.h"

#include "ZRBaseBiz/Auth/ZRLoginResultData.h"
#include "ZRCore/Identity/ZRClientIdentity.h"

#include <QDateTime>
#include <QUuid>

QMap<QString, QString> zrQuoteRequestHeaders(const ZRLoginResultData &session, const std::string &session3)
{
    const QString uin = QString::number(session.uin);
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json, text/plain"));
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/enc;ver=1"));
    headers.insert(QStringLiteral("X-uin"), uin);
    headers.insert(QStringLiteral("X-timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch()));
    // Inserting replaces an equal name, so an identity header overrides those set above, while
    // X-session, Cookie and X-request-id below override it.
    for (const auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        headers.insert(QString::fromStdString(name), QString::fromStdString(value));
    QString xSession = QStringLiteral("session=") + QString::fromStdString(session.session);
    // Gives "session=A;session3=B" with a token and plain "session=A" without one; the session3
    // part is never sent empty.
    if (!session3.empty())
        xSession += QStringLiteral(";session3=") + QString::fromStdString(session3);
    headers.insert(QStringLiteral("X-session"), xSession);
    headers.insert(QStringLiteral("Cookie"), QStringLiteral("uin=%1").arg(uin));
    headers.insert(QStringLiteral("X-request-id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    return headers;
}
