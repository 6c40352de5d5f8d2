#include "ZRBizData/Search/CZRSecuritySearchService.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Search/ZRSecurityDirectory.h"
#include "ZRBizData/Search/ZRSecurityPinyin.h"
#include "ZRBizData/Search/ZRSecurityMatch.h"
#include "ZRBizData/Search/ZRStockSearchReply.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {

constexpr qint64 kDirectoryMaxAgeSecs = 86400;
constexpr int kDailyCheckMs = 86400000;
constexpr int kSearchTimeoutMs = 10000;
constexpr int kDirectoryTimeoutMs = 20000;
constexpr int kRemoteResultSize = 50;

QString programDataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

// GET with exactly the four headers the market server expects.
ZRHttpRequest marketGet(const QString &url, int timeoutMs)
{
    const ZRClientIdentity::Headers identity = ZRClientIdentity::instance().identityHeaders();
    const auto header = [&identity](const char *name) {
        const auto it = identity.find(name);
        return it == identity.end() ? std::string() : it->second;
    };
    ZRHttpRequest request;
    request.method = "GET";
    request.url = url.toStdString();
    request.timeoutMs = timeoutMs;
    request.retryCount = 0;
    request.headers = {{"Accept", "application/json"},
                       {"X-source", header("X-source")},
                       {"X-lang", header("X-lang")},
                       {"X-request-id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
    return request;
}

QString responseError(const ZRHttpResponse &response)
{
    return QString::fromStdString(response.error) + QStringLiteral(" HTTP ") + QString::number(response.status);
}

} // namespace

CZRSecuritySearchService::CZRSecuritySearchService(const QString &writableFolder, const QString &referencePath,
                                                   bool autoRefresh, const QString &dataFolder)
    : m_writableFolder(writableFolder.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                           : writableFolder)
    , m_referencePath(referencePath.isEmpty() ? programDataFolder() + QStringLiteral("/stock.db") : referencePath)
    , m_dataFolder(dataFolder.isEmpty() ? programDataFolder() : dataFolder)
    , m_localQuery(zrQueryDirectory)
{
    setInstance(this);
    syncEnvironment();
    seedIfMissing();
    if (autoRefresh) {
        QTimer::singleShot(0, this, &CZRSecuritySearchService::refreshIfStale);
        m_dailyTimer = new QTimer(this);
        m_dailyTimer->setInterval(kDailyCheckMs);
        connect(m_dailyTimer, &QTimer::timeout, this, &CZRSecuritySearchService::dailyCheck);
        m_dailyTimer->start();
    }
}

CZRSecuritySearchService::~CZRSecuritySearchService()
{
    m_sharedGeneration->fetch_add(1);
    cancelAllSessions();
    if (instance() == this)
        setInstance(nullptr);
}

void CZRSecuritySearchService::syncEnvironment()
{
    const ZRServerConfig &config = ZRServerConfig::instance();
    const QString base = QString::fromStdString(config.marketApiBaseUrl());
    const QString url = base + QStringLiteral("/info/v1/all_stock_code?market=all&stockType=all");
    const QString path =
        QDir(m_writableFolder).filePath(QStringLiteral("securities-%1.db").arg(QLatin1String(config.envKey())));
    if (base == m_marketApiBaseUrl && url == m_directoryUrl && path == m_directoryPath)
        return;
    cancelAllSessions();
    ++m_generation;
    m_sharedGeneration->store(m_generation);
    m_marketApiBaseUrl = base;
    m_directoryUrl = url;
    m_directoryPath = path;
    m_refreshing = false;
}

void CZRSecuritySearchService::cancel(const SessionPtr &session)
{
    session->cancelled->exchange(true);
}

void CZRSecuritySearchService::cancelSearch(QObject *owner)
{
    const auto it = m_sessions.find(owner);
    if (it == m_sessions.end())
        return;
    cancel(it->second);
    m_sessions.erase(it);
}

void CZRSecuritySearchService::cancelAllSessions()
{
    for (const auto &entry : m_sessions)
        cancel(entry.second);
    m_sessions.clear();
}

void CZRSecuritySearchService::search(const QString &keyword, QObject *owner, Callback callback)
{
    if (!owner || !callback)
        return;
    syncEnvironment();
    cancelSearch(owner);
    const QString trimmed = keyword.trimmed();
    if (trimmed.isEmpty()) {
        callback(ZRSecuritySearchResult{});
        return;
    }
    auto session = std::make_shared<Session>();
    session->owner = owner;
    session->keyword = trimmed;
    session->callback = std::move(callback);
    m_sessions[owner] = std::move(session);
    connect(owner, &QObject::destroyed, this, &CZRSecuritySearchService::cancelSearch, Qt::UniqueConnection);
    pumpLocal();
}

void CZRSecuritySearchService::pumpLocal()
{
    if (m_localBusy)
        return;
    SessionPtr session;
    for (const auto &entry : m_sessions) {
        if (entry.second->localPending && entry.second->owner) {
            session = entry.second;
            break;
        }
    }
    if (!session)
        return;
    session->localPending = false;
    m_localBusy = true;

    // The pool task holds copies only; the session itself stays on the main thread.
    const QPointer<CZRSecuritySearchService> self(this);
    const std::weak_ptr<Session> weak = session;
    const auto cancelled = session->cancelled;
    const QString keyword = session->keyword;
    const QString path = m_directoryPath;
    const QString endpoint = m_directoryUrl;
    const LocalQuery query = m_localQuery;
    ZRPost::toThreadPool(qApp, [self, weak, cancelled, keyword, path, endpoint, query] {
        bool ok = false;
        std::vector<ZRSecurityRecord> records;
        if (!cancelled->load()) {
            QString error;
            ok = query(path, endpoint, keyword, records, error);
            records = ok ? zrFilterAndRankSecurities(std::move(records), zrNormaliseSecurityKeyword(keyword))
                         : std::vector<ZRSecurityRecord>();
        }
        ZRPost::toMain(qApp, [self, weak, ok, records = std::move(records)]() mutable {
            if (!self)
                return;
            self->m_localBusy = false;
            if (const SessionPtr session = weak.lock())
                self->finishLocal(session, ok, std::move(records));
            self->pumpLocal();
        });
    });
}

void CZRSecuritySearchService::finishLocal(const SessionPtr &session, bool ok, std::vector<ZRSecurityRecord> records)
{
    if (session->cancelled->load())
        return;
    if (ok && !records.empty()) {
        deliverResult(session, ZRSecuritySearchResult{std::move(records), 1});
    } else if (!ok && m_refreshing && !session->refreshAwaited) {
        // Missing or half-made while the import writes it: the server's
        // search may not know the pinyin or alias that the directory will.
        session->awaitingRefresh = true;
    } else {
        searchRemote(session);
    }
}

void CZRSecuritySearchService::resumeAfterRefresh()
{
    for (const auto &entry : m_sessions) {
        Session &session = *entry.second;
        if (!session.awaitingRefresh)
            continue;
        session.awaitingRefresh = false;
        session.refreshAwaited = true;
        session.localPending = true;
    }
    pumpLocal();
}

void CZRSecuritySearchService::searchRemote(const SessionPtr &session)
{
    if (session->remoteStarted || session->cancelled->load())
        return;
    session->remoteStarted = true;
    const int language = int(IZRLang::currentLanguage());
    const QString url = m_marketApiBaseUrl + QStringLiteral("/search/v4/stock?q=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(session->keyword)) + QStringLiteral("&size=") +
                        QString::number(kRemoteResultSize);
    const QPointer<CZRSecuritySearchService> self(this);
    ZRNetwork::requestRaw(marketGet(url, kSearchTimeoutMs), [self, session, language](ZRHttpResponse response) {
        if (!self)
            return;
        const std::weak_ptr<Session> weak = session;
        const QString q = zrNormaliseSecurityKeyword(session->keyword);
        ZRPost::toSingleWorkThread(qApp, [self, weak, q, language, response = std::move(response)] {
            bool ok = false;
            std::vector<ZRSecurityRecord> records;
            if (response.ok && response.status == 200) {
                QString error;
                ok = zrParseStockSearchResponse(QByteArray::fromStdString(response.body), language, records, error);
                records = ok ? zrFilterAndRankSecurities(std::move(records), q) : std::vector<ZRSecurityRecord>();
            }
            ZRPost::toMain(qApp, [self, weak, ok, records = std::move(records)]() mutable {
                const SessionPtr session = weak.lock();
                if (!self || !session || session->cancelled->load())
                    return;
                self->deliverResult(session, ok ? ZRSecuritySearchResult{std::move(records), 1}
                                                : ZRSecuritySearchResult{{}, 2});
            });
        });
    });
}

void CZRSecuritySearchService::deliverResult(const SessionPtr &session, ZRSecuritySearchResult result)
{
    if (session->cancelled->load() || !session->owner)
        return;
    session->callback(std::move(result));
}

void CZRSecuritySearchService::dailyCheck()
{
    syncEnvironment();
    seedIfMissing();
    refreshIfStale();
}

void CZRSecuritySearchService::refreshIfStale()
{
    qint64 fetchedAt = 0;
    if (zrReadDirectoryFetchedAt(m_directoryPath, m_directoryUrl, fetchedAt) &&
        QDateTime::currentSecsSinceEpoch() - fetchedAt < kDirectoryMaxAgeSecs)
        return;
    refresh();
}

void CZRSecuritySearchService::seedIfMissing()
{
    if (m_directoryPath.isEmpty() || QFileInfo::exists(m_directoryPath))
        return;
    const QString seed = QDir(m_dataFolder).filePath(QFileInfo(m_directoryPath).fileName());
    if (!QFileInfo::exists(seed))
        return;
    QDir().mkpath(QFileInfo(m_directoryPath).absolutePath());
    if (!QFile::copy(seed, m_directoryPath))
        ZRLOG_WARN(BizData, "Stock directory seed copy failed: {}", m_directoryPath);
}

void CZRSecuritySearchService::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const RefreshJob job{m_directoryUrl,   m_directoryPath,     m_referencePath, m_writableFolder,
                         m_generation,     m_sharedGeneration, m_importMutex};
    const QPointer<CZRSecuritySearchService> self(this);
    ZRNetwork::requestRaw(marketGet(m_directoryUrl, kDirectoryTimeoutMs), [self, job](ZRHttpResponse response) {
        if (!self || job.sharedGeneration->load() != job.generation)
            return;
        self->processResponse(job, response);
    });
}

void CZRSecuritySearchService::processResponse(const RefreshJob &job, const ZRHttpResponse &response)
{
    const QPointer<CZRSecuritySearchService> self(this);
    ZRPost::toSingleWorkThread(qApp, [self, job, response] {
        std::vector<ZRSecurityRecord> records;
        QString error;
        const QByteArray body = QByteArray::fromStdString(response.body);
        if (!(response.ok && response.status == 200))
            error = responseError(response);
        else if (!zrParseOfficialDirectory(body, records, error))
            records.clear();
        ZRPost::toThreadPool(qApp, [self, job, body, records = std::move(records), error]() mutable {
            saveResponse(job.writableFolder, body);
            if (error.isEmpty()) {
                std::lock_guard<std::mutex> lock(*job.importMutex);
                if (job.sharedGeneration->load() != job.generation)
                    return;
                QString referenceError;
                if (!zrApplyStockReference(job.referencePath, records, referenceError))
                    ZRLOG_WARN(BizData, "Stock reference unavailable: {}", referenceError);
                zrImportDirectory(job.directoryPath, job.directoryUrl, records, error);
                // The stored rows carry their spellings; the tables load again when needed.
                zrPinyinTables().release();
            }
            ZRPost::toMain(qApp, [self, job, records = std::move(records), error] {
                if (!self || self->m_generation != job.generation)
                    return;
                self->finishRefresh(error.isEmpty() ? records : std::vector<ZRSecurityRecord>(), error);
            });
        });
    });
}

void CZRSecuritySearchService::finishRefresh(const std::vector<ZRSecurityRecord> &records, const QString &error)
{
    m_refreshing = false;
    if (error.isEmpty())
        ZRLOG_INFO(BizData, "Official stock directory imported: {} records", records.size());
    else
        ZRLOG_WARN(BizData, "Official stock directory refresh failed: {}", error);
    // Imported or not, the directory is as good as it gets until the next check.
    resumeAfterRefresh();
}
