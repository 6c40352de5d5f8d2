#include "ZRUIKit/List/ZRSecurityNames.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Search/IZRSecuritySearchService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QPointer>

namespace {

// Codes a run looks up at most: the lists' rows come from outside.
constexpr qsizetype kMaxSecurityNames = 4096;

QString securityNameKey(const QString &market, const QString &code)
{
    return market.toLower() + QLatin1Char(':') + code.toUpper();
}

} // namespace

ZRSecurityNames *ZRSecurityNames::instance()
{
    static ZRSecurityNames *names = new ZRSecurityNames;
    return names;
}

ZRSecurityNames::ZRSecurityNames()
{
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clear(); }, this);
}

ZRSecurityNames::~ZRSecurityNames() = default;

QString ZRSecurityNames::nameOf(const std::string &market, const std::string &code, const QString &fallback)
{
    if (market.empty() || code.empty())
        return fallback;
    const QString key = securityNameKey(QString::fromStdString(market), QString::fromStdString(code));
    const auto found = m_names.constFind(key);
    if (found == m_names.constEnd()) {
        if (m_names.size() < kMaxSecurityNames) {
            m_names.insert(key, {});
            m_queue.append(key);
            lookUpNext();
        }
        return fallback;
    }
    const int language = int(IZRLang::currentLanguage());
    const QString &name = language >= 0 && language < 3 ? (*found)[size_t(language)] : QString();
    return name.isEmpty() ? fallback : name;
}

void ZRSecurityNames::lookUpNext()
{
    IZRSecuritySearchService *search = IZRSecuritySearchService::instance();
    // A lookup of a service that went away never answers.
    if (m_asking && m_asking == search)
        return;
    m_asking = nullptr;
    if (!search || m_queue.isEmpty()) {
        if (m_learned) {
            m_learned = false;
            Q_EMIT changed();
        }
        return;
    }
    const QString key = m_queue.takeFirst();
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    const QString market = key.left(colon);
    const QString code = key.mid(colon + 1);
    m_asking = search;
    const QPointer<ZRSecurityNames> self(this);
    const quint64 generation = m_generation;
    search->search(code, this, [self, generation, key, market, code](ZRSecuritySearchResult result) {
        if (!self || generation != self->m_generation)
            return;
        self->m_asking = nullptr;
        for (const ZRSecurityRecord &record : result.records) {
            if (record.market.compare(market, Qt::CaseInsensitive) == 0
                && record.symbol.compare(code, Qt::CaseInsensitive) == 0) {
                self->m_names.insert(key, zrSecurityDisplayNames(record));
                self->m_learned = true;
                break;
            }
        }
        // The next lookup on the next turn: a service that answers at once
        // must not nest one lookup in another.
        QMetaObject::invokeMethod(self, &ZRSecurityNames::lookUpNext, Qt::QueuedConnection);
    });
}

void ZRSecurityNames::clear()
{
    if (IZRSecuritySearchService *search = IZRSecuritySearchService::instance())
        search->cancelSearch(this);
    ++m_generation;
    m_asking = nullptr;
    m_queue.clear();
    m_names.clear();
    m_learned = false;
}
