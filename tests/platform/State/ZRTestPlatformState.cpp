/*
 * Keeps the user centre's and the trade gateway's state in one versioned JSON file across runs.
 * load() only reads and checks the file, so the stored moments can be asked for before apply()
 * hands the state to the two services; restore() does both at once. After watch(), each finished
 * reply asks for a save, which writes only when the snapshot differs from the bytes last read or
 * written.
 */
#include "platform/State/ZRTestPlatformState.h"

#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

namespace {

constexpr int kPlatformStateVersion = 1;
// A state file is small (sessions, the orders of one session's writes); a
// bigger one is not ours.
constexpr qint64 kPlatformStateMaxBytes = 64LL * 1024 * 1024;

} // namespace

ZRTestPlatformState::ZRTestPlatformState(QString path, ZRTestUserCentre &userCentre, ZRTestTradeGateway &trade,
                                         QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_userCentre(userCentre)
    , m_trade(trade)
{
}

bool ZRTestPlatformState::load()
{
    m_loaded = {};
    QFile file(m_path);
    // A first run has no file: that is a success with nothing loaded, and apply() then does
    // nothing.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPlatformStateMaxBytes)
        return false;
    const QByteArray bytes = file.readAll();
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    // Text that is not a JSON object ends here too, as its version reads as 0.
    if (root.value("version").toInt() != kPlatformStateVersion)
        return false;
    m_loaded = root;
    // Lets save() skip the write while the state still equals the file.
    m_written = bytes;
    return true;
}

namespace {

// A positive moment (epoch ms) the state holds under `key`.
std::optional<qint64> platformStateMoment(const QJsonObject &state, const char *key)
{
    const QJsonValue moment = state.value(QLatin1String(key));
    // Missing, non-numeric, zero and negative values all count as no moment.
    if (!moment.isDouble() || moment.toInteger() <= 0)
        return std::nullopt;
    return moment.toInteger();
}

} // namespace

std::optional<qint64> ZRTestPlatformState::accountsMoment() const
{
    return platformStateMoment(m_loaded, "accountsMomentMs");
}

std::optional<qint64> ZRTestPlatformState::firstStart() const
{
    return platformStateMoment(m_loaded, "firstStartMs");
}

void ZRTestPlatformState::apply()
{
    if (m_loaded.isEmpty())
        return;
    m_userCentre.restorePersistentState(m_loaded.value("userCentre").toObject());
    m_trade.restoreState(m_loaded.value("trade").toObject());
}

bool ZRTestPlatformState::restore()
{
    if (!load())
        return false;
    apply();
    return true;
}

QJsonObject ZRTestPlatformState::snapshot() const
{
    std::optional<qint64> accountsMoment;
    m_trade.withBrokerage([&accountsMoment](ZRTestBrokerage &b) { accountsMoment = b.accountsMoment(); });
    QJsonObject state{{"version", kPlatformStateVersion},
                      {"userCentre", m_userCentre.persistentState()},
                      {"trade", m_trade.state()}};
    // A double holds epoch milliseconds exactly, being precise for whole numbers up to 2^53.
    if (accountsMoment)
        state.insert("accountsMomentMs", double(*accountsMoment));
    if (m_firstStartMs > 0)
        state.insert("firstStartMs", double(m_firstStartMs));
    return state;
}

void ZRTestPlatformState::saveSoon()
{
    // Replies finishing before the event loop runs again share one write.
    if (m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before saving, so that a request made during the save schedules another.
        m_savePending = false;
        save();
    });
}

bool ZRTestPlatformState::save()
{
    const QByteArray bytes = QJsonDocument(snapshot()).toJson(QJsonDocument::Compact);
    if (bytes == m_written)
        return true;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before any content is written, so other users can at no time read the sessions in it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // Updated only after the commit; after a failure the next save tries again, and the old file
    // is still whole.
    m_written = bytes;
    return true;
}

void ZRTestPlatformState::watch(ZRTestHttpServer &server)
{
    connect(&server, &ZRTestHttpServer::replyFinished, this, &ZRTestPlatformState::saveSoon);
}
