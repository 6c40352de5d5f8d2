#include "ZRWebView/WebView/ZRPageDataClearing.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

// What an empty document of an origin clears of it; its title says when it is
// through, and how many items of local storage it found.
constexpr char kZRClearedTitle[] = "zr-page-data-cleared:";
constexpr char kZRClearingPage[] = R"(<!doctype html><title></title><script>
(function () {
  var jobs = [];
  var found = 0;
  function each(list, fn) { return Promise.all(list.map(fn)); }
  try { found = localStorage.length; localStorage.clear(); } catch (e) {}
  try { sessionStorage.clear(); } catch (e) {}
  try {
    jobs.push(indexedDB.databases().then(function (list) {
      return each(list, function (db) {
        return new Promise(function (done) {
          var request = indexedDB.deleteDatabase(db.name);
          request.onsuccess = request.onerror = request.onblocked = done;
        });
      });
    }));
  } catch (e) {}
  try { jobs.push(caches.keys().then(function (keys) { return each(keys, function (k) { return caches.delete(k); }); })); } catch (e) {}
  try {
    jobs.push(navigator.serviceWorker.getRegistrations().then(function (list) {
      return each(list, function (r) { return r.unregister(); });
    }));
  } catch (e) {}
  Promise.all(jobs.map(function (job) { return job.catch(function () {}); })).then(function () {
    document.title = '%1' + found;
  });
})();
</script>)";

} // namespace

ZRPageDataClearing::ZRPageDataClearing(QWebEngineProfile *profile, QList<QUrl> origins)
    : QObject(profile)
    , m_profile(profile)
    , m_origins(std::move(origins))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kOriginMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ZRLOG_WARN(Web, "[webview] page data of {} not cleared in time", m_page->url().toString());
        m_confirming = false;
        next();
    });
}

ZRPageDataClearing *ZRPageDataClearing::start(QWebEngineProfile *profile, const QList<QUrl> &origins)
{
    profile->clearHttpCache();
    profile->clearAllVisitedLinks();
    auto *clearing = new ZRPageDataClearing(profile, origins);
    clearing->next();
    return clearing;
}

void ZRPageDataClearing::next()
{
    m_timer.stop();
    delete m_page;
    m_page = nullptr;
    if (!m_confirming) {
        if (m_origins.isEmpty()) {
            ZRLOG_INFO(Web, "[webview] page data cleared: cache, visited links, storage of {} origin(s)", m_cleared);
            Q_EMIT finished(m_cleared);
            deleteLater();
            return;
        }
        m_origin = m_origins.takeFirst();
    }
    m_page = new QWebEnginePage(m_profile, this);
    connect(m_page, &QWebEnginePage::titleChanged, this, &ZRPageDataClearing::onTitle);
    m_timer.start();
    // A document of the origin without asking its server.
    m_page->setHtml(QString::fromLatin1(kZRClearingPage).arg(QLatin1String(kZRClearedTitle)), m_origin);
}

void ZRPageDataClearing::onTitle(const QString &title)
{
    const QLatin1String prefix(kZRClearedTitle);
    if (!title.startsWith(prefix))
        return;
    // This document is through: neither its time limit nor another title of
    // it may move the clearing on a second time.
    m_timer.stop();
    disconnect(m_page, nullptr, this, nullptr);
    // The first read of an origin's local storage in a run can come up empty
    // while it still holds items, which a later document finds. Nothing found
    // is believed only when a second document finds nothing either.
    if (title.mid(prefix.size()) == u"0" && !m_confirming) {
        ZRLOG_INFO(Web, "[webview] page data of {}: nothing found, a second document looks again",
                   m_origin.toString());
        m_confirming = true;
        QMetaObject::invokeMethod(this, &ZRPageDataClearing::next, Qt::QueuedConnection);
        return;
    }
    m_confirming = false;
    ++m_cleared;
    Q_EMIT originCleared(m_origin);
    // After the engine's call: the page goes with the next origin.
    QMetaObject::invokeMethod(this, &ZRPageDataClearing::next, Qt::QueuedConnection);
}
