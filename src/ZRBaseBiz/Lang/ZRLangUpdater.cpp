/*
 * Fetches the list of pack versions, compares it with the versions recorded on disk and downloads
 * the packs that are behind. checkUpdate requests the list and starts one updateOne per outdated
 * language. Each download is verified and stored on a work thread, then reported on the main
 * thread, where a new pack for the current language is loaded at once. The completion runs when
 * the last download has reported. Callbacks reach the updater through a QPointer and stop quietly
 * once it is gone.
 */
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBaseBiz/Lang/ZRLangPackStore.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRWholeNumber.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kListTimeoutMs = 10000;
constexpr int32_t kPackTimeoutMs = 15000;
// These serve as keys in the server's list, as folder names and as keys in the record, so they
// must match what zrLanguageName returns.
const char *const kLanguages[] = {"zhCn", "zhTc", "en"};

// Packs replace interface texts: only https, or plain http to this machine.
bool isAllowedUrl(const std::string &text)
{
    const QUrl url(QString::fromStdString(text));
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    // A host name other than localhost does not parse as an address and is refused without being
    // resolved.
    return !address.isNull() && address.isLoopback();
}

bool replyOk(const ZRHttpResponse &reply)
{
    return reply.ok && reply.status == 200;
}

} // namespace

ZRLangUpdater::ZRLangUpdater(QObject *parent)
    : QObject(parent)
    , m_langDir(QString::fromStdString(userLangDir()))
{
}

std::string ZRLangUpdater::userLangDir()
{
    return ZRPaths::subPath(ZRPaths::dataHome(std::string()), "Languages");
}

ZRLangUpdater *ZRLangUpdater::instance()
{
    // The application owns the updater and deletes it; the QPointer then turns null, so a later
    // call does not return a dangling pointer.
    static QPointer<ZRLangUpdater> updater;
    if (!updater)
        updater = new ZRLangUpdater(QCoreApplication::instance());
    return updater;
}

std::string ZRLangUpdater::langDir() const
{
    return m_langDir.toStdString();
}

void ZRLangUpdater::setLangDir(const std::string &dir)
{
    m_langDir = QString::fromStdString(dir);
}

std::string ZRLangUpdater::baseUrl()
{
    return IZRConfig::getString("lang", "base_url", ZRServerConfig::instance().i18nBaseUrl());
}

// Negative when `local` is older. The part before the first "_" is compared as text, the part
// after it as a number: "a_9" against "a_10" gives -1, though as text "9" would sort after "10". A
// missing or non-numeric second part counts as 0, so "a" equals "a_0".
int ZRLangUpdater::compareVersion(const QString &local, const QString &remote)
{
    if (local.isEmpty() && remote.isEmpty())
        return 0;
    // A language without a record has an empty version, which makes whatever version the server
    // names newer.
    if (local.isEmpty())
        return -1;
    if (remote.isEmpty())
        return 1;
    const QStringList l = local.split(QLatin1Char('_'));
    const QStringList r = remote.split(QLatin1Char('_'));
    if (l.first() == r.first()) {
        const int ln = l.size() > 1 ? l.at(1).toInt() : 0;
        const int rn = r.size() > 1 ? r.at(1).toInt() : 0;
        return ln < rn ? -1 : (ln > rn ? 1 : 0);
    }
    return l.first() < r.first() ? -1 : 1;
}

std::map<std::string, std::string> ZRLangUpdater::readVersionInfo() const
{
    return ZRLangPackStore(m_langDir).readVersionInfo();
}

bool ZRLangUpdater::isStorableVersion(const std::string &version)
{
    // The cast matters where char is signed: bytes of non-ASCII UTF-8 text would be negative there
    // and be refused as below 0x20.
    return std::none_of(version.begin(), version.end(),
                        [](char c) { return (static_cast<unsigned char>(c) < 0x20) || c == 0x7f; });
}

// Nothing means the reply was not a JSON object, which checkUpdate reports as a failure. An empty
// vector means it named no usable language, which counts as a successful check with nothing to
// fetch.
std::optional<std::vector<ZRLangUpdater::LangMeta>> ZRLangUpdater::readVersionList(const QByteArray &reply)
{
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject list = doc.object();
    std::vector<LangMeta> entries;
    for (const char *lang : kLanguages) {
        // toObject gives an empty object for a missing key or a value of another type, so both are
        // skipped.
        const QJsonObject entry = list.value(QLatin1String(lang)).toObject();
        if (entry.isEmpty())
            continue;
        LangMeta meta;
        meta.lang = lang;
        meta.version = entry.value(QLatin1String("version")).toString().toStdString();
        if (!isStorableVersion(meta.version)) {
            ZRLOG_WARN(BaseBiz, "lang version list: bad version of {} ignored", meta.lang);
            continue;
        }
        meta.md5 = entry.value(QLatin1String("md5")).toString().toStdString();
        // JSON numbers arrive as double, and one outside the range of int64 cannot simply be cast.
        meta.size = zrSaturatedInt64(entry.value(QLatin1String("size")).toDouble(0));
        meta.url = entry.value(QLatin1String("url")).toString().toStdString();
        entries.push_back(std::move(meta));
    }
    return entries;
}

bool ZRLangUpdater::writeVersionInfo(const std::map<std::string, std::string> &entries) const
{
    return ZRLangPackStore(m_langDir).writeVersionInfo(entries);
}

bool ZRLangUpdater::persistPack(const LangMeta &meta, const std::string &body)
{
    return ZRLangPackStore(m_langDir).write(meta.lang, meta.version, QByteArray::fromStdString(body));
}

// The completion's true means that the check ran to its end, not that each pack was stored:
// updateOne calls its `done` after a failed download as well.
void ZRLangUpdater::checkUpdate(std::function<void(bool)> completion)
{
    ZRHttpRequest request;
    request.url = baseUrl() + "/i18n/v1/VersionList";
    request.timeoutMs = kListTimeoutMs;
    const auto complete = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!isAllowedUrl(request.url)) {
        ZRLOG_WARN(BaseBiz, "lang version list refused: not https");
        complete(false);
        return;
    }
    // The reply may arrive after the updater is destroyed; the completion is then not called.
    QPointer<ZRLangUpdater> self(this);
    ZRNetwork::requestRaw(request, [self, complete](ZRHttpResponse reply) {
        if (!self)
            return;
        if (!replyOk(reply)) {
            complete(false);
            return;
        }
        const std::optional<std::vector<LangMeta>> list = readVersionList(QByteArray::fromStdString(reply.body));
        if (!list) {
            complete(false);
            return;
        }
        const std::map<std::string, std::string> local = self->readVersionInfo();
        std::vector<LangMeta> updates;
        for (const LangMeta &meta : *list) {
            const auto it = local.find(meta.lang);
            const QString localVersion = it == local.end() ? QString() : QString::fromStdString(it->second);
            if (compareVersion(localVersion, QString::fromStdString(meta.version)) < 0)
                updates.push_back(meta);
        }
        // Needs its own exit: with no downloads there is no `done` to bring the counter to zero,
        // and the completion would never run.
        if (updates.empty()) {
            complete(true);
            return;
        }
        // Set to the full number before the loop, because updateOne may call `done` at once for a
        // refused address. With three updates and the first refused, the counter goes from 3 to 2
        // and the completion still waits for the others.
        auto remaining = std::make_shared<size_t>(updates.size());
        for (const LangMeta &meta : updates)
            self->updateOne(meta, [remaining, complete] {
                if (--*remaining == 0)
                    complete(true);
            });
    });
}

// While the updater lives, each way out calls `done` once, failures included; a path that left it
// out would keep checkUpdate's counter above zero.
void ZRLangUpdater::updateOne(const LangMeta &meta, std::function<void()> done)
{
    if (!isAllowedUrl(meta.url)) {
        ZRLOG_WARN(BaseBiz, "lang pack download failed: {} status={} (not https)", meta.lang, 0);
        done();
        return;
    }
    ZRHttpRequest request;
    request.url = meta.url;
    request.timeoutMs = kPackTimeoutMs;
    QPointer<ZRLangUpdater> self(this);
    ZRNetwork::requestRaw(request, [self, meta, done](ZRHttpResponse reply) {
        if (!self)
            return;
        if (!replyOk(reply)) {
            ZRLOG_WARN(BaseBiz, "lang pack download failed: {} status={}", meta.lang, reply.status);
            done();
            return;
        }
        // The task is given copies only: it may still run while the updater
        // is destroyed, and then waits only once the updater's members are gone.
        const QPointer<QObject> context(self.data());
        ZRPost::toSingleWorkThread(context, [context, langDir = self->m_langDir, meta, done, body = std::move(reply.body)] {
            const std::string digest =
                QCryptographicHash::hash(QByteArray::fromStdString(body), QCryptographicHash::Md5).toHex().toStdString();
            // Checked before anything is written, so a bad download leaves the earlier pack and
            // its recorded version alone, and the next check finds the language outdated again.
            const bool good = int64_t(body.size()) == meta.size
                              && QString::fromStdString(digest).compare(QString::fromStdString(meta.md5),
                                                                        Qt::CaseInsensitive) == 0;
            if (!good) {
                ZRLOG_ERROR(BaseBiz, "lang pack verify failed: {}", meta.lang);
                // Posted rather than called here, because `done` changes a plain counter shared by
                // the downloads and may run the caller's completion.
                ZRPost::toMain(context, done);
                return;
            }
            const bool stored = ZRLangPackStore(langDir).write(meta.lang, meta.version, QByteArray::fromStdString(body));
            ZRPost::toMain(context, [meta, done, stored] {
                if (stored) {
                    ZRLOG_INFO(BaseBiz, "lang pack updated: {} ver={}", meta.lang, meta.version);
                    // Asked now and not when the download began, since the user may have switched
                    // languages meanwhile. Switching to the language already current reloads its
                    // table and announces the change; without that, tr would go on serving the old
                    // texts.
                    const EnZRLanguage current = IZRLang::currentLanguage();
                    if (meta.lang == zrLanguageName(current))
                        IZRLang::switchLanguage(current);
                }
                // Comes after the reload, so a completion that runs from here already finds the
                // new texts.
                done();
            });
        });
    });
}
