#include "Keystone/ZRKeystoneQuoteData.h"

#include "ZRBaseBiz/Auth/ZRLoginResultData.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QUuid>

namespace {

constexpr char kDeveloperCodesVariable[] = "ZR_QUOTE_CODES";

} // namespace

ZRKeystoneQuoteData::ZRKeystoneQuoteData(QObject *parent)
    : QObject(parent)
    , m_service(std::make_unique<ZRQuoteDataService>())
{
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { m_service->onLanguageChanged(); },
        this);
}

ZRKeystoneQuoteData::~ZRKeystoneQuoteData()
{
    IZRMessageDispatch::unBind(this);
}

QMap<QString, QString> ZRKeystoneQuoteData::loginHeaders(const ZRLoginResultData &session, int64_t nowMs)
{
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json, text/plain"));
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/enc;ver=1"));
    headers.insert(QStringLiteral("X-uin"), QString::number(session.uin));
    headers.insert(QStringLiteral("X-timestamp"), QString::number(nowMs));
    for (const auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        headers.insert(QString::fromStdString(name), QString::fromStdString(value));
    QString token = QStringLiteral("session=") + QString::fromStdString(session.session);
    if (!session.session3.empty())
        token += QStringLiteral(";session3=") + QString::fromStdString(session.session3);
    headers.insert(QStringLiteral("X-session"), token);
    headers.insert(QStringLiteral("Cookie"), QStringLiteral("uin=%1").arg(session.uin));
    headers.insert(QStringLiteral("X-request-id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    return headers;
}

QStringList ZRKeystoneQuoteData::developerCodes()
{
    QStringList codes;
    for (const QString &code : qEnvironmentVariable(kDeveloperCodesVariable).split(QLatin1Char(','))) {
        const QString trimmed = code.trimmed();
        if (!trimmed.isEmpty())
            codes.append(trimmed);
    }
    return codes;
}

void ZRKeystoneQuoteData::onLogin()
{
    const ZRSessionManager &sessions = ZRSessionManager::instance();
    m_service->setRequestHeaders(loginHeaders(sessions.currentSession(), sessions.nowMs()));
    m_service->onLogin();
    const QStringList codes = developerCodes();
    if (codes.isEmpty() || m_developerSubscriber != 0)
        return;
    m_developerSubscriber = m_service->generateSubscriberId();
    m_service->setSubscriberTag(m_developerSubscriber, QStringLiteral("host:developer-codes"));
    m_service->subscribeQuote(m_developerSubscriber, codes);
    ZRLOG_INFO(Quote, "[host] quote pushes subscribed for {} codes from {}", codes.size(), kDeveloperCodesVariable);
}

void ZRKeystoneQuoteData::onLogout()
{
    m_service->onLogout();
}
