#include "ZRBaseBiz/Lang/IZRLang.h"

#include "ZRBaseBiz/Lang/ZRLangPackStore.h"
#include "ZRBaseBiz/Lang/ZRLangTable.h"
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QSet>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace {

// The language and its table, published together so that a reader never
// pairs a new language with the old table.
struct ZRLangState
{
    EnZRLanguage language = kZRLangZhCn;
    std::shared_ptr<const ZRLangTable> table;
};

// Where the packs are: those shipped with the program, read by every user of
// the machine and never written, and those the updater downloaded for this
// user, in the data home (none without one).
struct ZRLangFolders
{
    std::string shipped = "./Languages";
    std::string downloaded;
};

// The process's language state. Readers on any thread copy the pointer to the
// folders or the state under the lock and use their copy after it; a switch
// publishes new ones. A plain mutex, not std::atomic<std::shared_ptr>: the
// library's lock-based form of the latter releases with relaxed ordering, so
// a reader on another core could pair a new pointer with an old count. A
// setter releases the value it replaces after unlocking.
class ZRLangImpl
{
public:
    std::shared_ptr<const ZRLangFolders> folders() const
    {
        std::lock_guard lock(m_mutex);
        return m_folders;
    }
    void setFolders(std::shared_ptr<const ZRLangFolders> folders)
    {
        std::lock_guard lock(m_mutex);
        m_folders.swap(folders);
    }
    // True the first time only: a pack that cannot be read is said once, not
    // at every text looked up in it.
    bool firstReport(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        if (m_reported.contains(path))
            return false;
        m_reported.insert(path);
        return true;
    }
    std::shared_ptr<const ZRLangState> state() const
    {
        std::lock_guard lock(m_mutex);
        return m_state;
    }
    void setState(std::shared_ptr<const ZRLangState> state)
    {
        std::lock_guard lock(m_mutex);
        m_state.swap(state);
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const ZRLangFolders> m_folders = std::make_shared<const ZRLangFolders>();
    std::shared_ptr<const ZRLangState> m_state = std::make_shared<const ZRLangState>();
    QSet<QString> m_reported;
};


ZRLangImpl &impl()
{
    static ZRLangImpl state;
    return state;
}

void publish(EnZRLanguage language, std::shared_ptr<const ZRLangTable> table)
{
    impl().setState(std::make_shared<const ZRLangState>(ZRLangState{language, std::move(table)}));
}

// The shipped pack of `language` in `folder`; null when there is none or it
// cannot be read, which is said once.
std::shared_ptr<const ZRLangTable> loadShipped(const std::string &folder, EnZRLanguage language)
{
    const QString path = QString::fromStdString(folder) + QLatin1Char('/') + QLatin1String(zrLanguageName(language))
                         + QLatin1String("/lang.ini");
    QString error;
    std::shared_ptr<const ZRLangTable> table = ZRLangFile::load(path, &error);
    if (!table && impl().firstReport(path))
        ZRLOG_ERROR(BaseBiz, "[lang] language pack cannot be read: {} ({})", path,
                    error.isEmpty() ? QStringLiteral("no such file") : error);
    return table;
}

// The pack of `language` downloaded into `folder`, when it is what its
// download wrote; one that is not is kept aside (ZRLangPackStore).
std::shared_ptr<const ZRLangTable> loadDownloaded(const std::string &folder, EnZRLanguage language)
{
    if (folder.empty())
        return nullptr;
    std::optional<QByteArray> bytes = ZRLangPackStore(QString::fromStdString(folder)).read(zrLanguageName(language));
    return bytes ? ZRLangFile::parse(std::move(*bytes)) : nullptr;
}

// The downloaded pack's texts over the shipped one's: a text the download
// lacks (one newer than it) still reads, and a download that is damaged
// leaves the shipped texts.
std::shared_ptr<const ZRLangTable> loadTable(EnZRLanguage language)
{
    const std::shared_ptr<const ZRLangFolders> folders = impl().folders();
    std::shared_ptr<const ZRLangTable> shipped = loadShipped(folders->shipped, language);
    std::shared_ptr<const ZRLangTable> downloaded = loadDownloaded(folders->downloaded, language);
    if (!downloaded || !shipped)
        return downloaded ? downloaded : shipped;
    auto merged = std::make_shared<ZRLangTable>(*shipped);
    merged->insert(*downloaded);
    return merged;
}

QString lookUp(const std::shared_ptr<const ZRLangTable> &table, unsigned int id, bool &found)
{
    found = false;
    if (!table)
        return {};
    const auto it = table->constFind(id);
    if (it == table->constEnd())
        return {};
    found = true;
    return *it;
}

// The simplified Chinese text, read from its file for this one lookup.
QString fromBaseLanguage(unsigned int id)
{
    bool found = false;
    return lookUp(loadTable(kZRLangZhCn), id, found);
}

} // namespace

const char *zrLanguageName(EnZRLanguage language)
{
    switch (language) {
    case kZRLangZhTc: return "zhTc";
    case kZRLangEn: return "en";
    default: return "zhCn";
    }
}

bool IZRLang::init(const std::string &folder)
{
    ZRLangFolders folders;
    folders.shipped = folder.empty() ? zrProgramDir() + "/Languages" : folder;
    folders.downloaded = ZRLangUpdater::userLangDir();
    ZRLangUpdater::instance()->setLangDir(folders.downloaded);
    // Before any pack is read.
    ZRLangPackStore(QString::fromStdString(folders.downloaded)).prepare();
    impl().setFolders(std::make_shared<const ZRLangFolders>(std::move(folders)));

    const int64_t saved = IZRConfig::getInt("lang", "current_language", kZRLangZhCn);
    const bool selectable = saved >= 0 && saved <= 1;
    const EnZRLanguage language = selectable ? EnZRLanguage(saved) : kZRLangZhTc;
    if (!selectable && saved != kZRLangZhTc)
        ZRLOG_INFO(BaseBiz, "[lang] unsupported saved language {} → fallback {}", saved, zrLanguageName(kZRLangZhTc));
    switchLanguage(language);
    checkUpdate({});
    return true;
}

void IZRLang::checkUpdate(std::function<void(bool)> completion)
{
    ZRLangUpdater::instance()->checkUpdate(std::move(completion));
}

void IZRLang::unInit()
{
    publish(currentLanguage(), nullptr);
}

QString IZRLang::tr(unsigned int id)
{
    const std::shared_ptr<const ZRLangState> state = impl().state();
    bool found = false;
    QString text = lookUp(state->table, id, found);
    if (found)
        return text;
    if (state->language != kZRLangZhCn)
        return fromBaseLanguage(id);
    return {};
}

QString IZRLang::tr(unsigned int id, EnZRLanguage language)
{
    if (language == currentLanguage())
        return tr(id);
    bool found = false;
    QString text = lookUp(loadTable(language), id, found);
    if (found)
        return text;
    if (language != kZRLangZhCn)
        return fromBaseLanguage(id);
    return {};
}

bool IZRLang::switchLanguage(EnZRLanguage language)
{
    std::shared_ptr<const ZRLangTable> table = loadTable(language);
    const bool opened = table != nullptr;
    publish(language, std::move(table));
    ZRClientIdentity::instance().setLanguageTag(zrLanguageName(language));
    IZRConfig::setInt("lang", "current_language", language);
    IZRConfig::sync();
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(language));
    IZRMessageDispatch::sendSync(kZRMsg_LanguageChanged, body);
    return opened;
}

bool IZRLang::hasTexts()
{
    const std::shared_ptr<const ZRLangState> state = impl().state();
    if (state->table && !state->table->isEmpty())
        return true;
    if (state->language == kZRLangZhCn)
        return false;
    const std::shared_ptr<const ZRLangTable> base = loadTable(kZRLangZhCn);
    return base && !base->isEmpty();
}

EnZRLanguage IZRLang::currentLanguage()
{
    return impl().state()->language;
}

QList<EnZRLanguage> IZRLang::selectableLanguages()
{
    return {kZRLangZhCn, kZRLangZhTc};
}

EnZRLanguage IZRLang::resolveSelectableLanguage(int value)
{
    return value == kZRLangZhCn || value == kZRLangZhTc ? EnZRLanguage(value) : kZRLangZhTc;
}

bool IZRLang::idDisplayEnabled()
{
    return false;
}

bool IZRLang::setIdDisplayEnabled(bool enabled)
{
    ZRLOG_WARN(BaseBiz, "[lang] id display mode is beta-only, request ignored");
    return false;
}
