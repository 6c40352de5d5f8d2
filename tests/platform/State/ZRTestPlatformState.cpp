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

namespace {

// The file's bytes and its root object; none when it is missing or not a state of this program.
std::optional<std::pair<QByteArray, QJsonObject>> platformStateIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPlatformStateMaxBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    QJsonObject root = QJsonDocument::fromJson(bytes).object();
    if (root.value("version").toInt() != kPlatformStateVersion)
        return std::nullopt;
    return std::pair{std::move(bytes), std::move(root)};
}

} // namespace

std::optional<qint64> ZRTestPlatformState::firstStartIn(const QString &path)
{
    const std::optional<std::pair<QByteArray, QJsonObject>> state = platformStateIn(path);
    const qint64 start = state ? state->second.value("firstStartMs").toInteger() : 0;
    return start > 0 ? std::optional<qint64>(start) : std::nullopt;
}

bool ZRTestPlatformState::restore()
{
    if (!QFile::exists(m_path))
        return true;
    const std::optional<std::pair<QByteArray, QJsonObject>> state = platformStateIn(m_path);
    if (!state)
        return false;
    const auto &[bytes, root] = *state;
    m_userCentre.restorePersistentState(root.value("userCentre").toObject());
    m_trade.restoreState(root.value("trade").toObject());
    m_written = bytes;
    return true;
}

QJsonObject ZRTestPlatformState::snapshot() const
{
    QJsonObject state{{"version", kPlatformStateVersion},
                      {"userCentre", m_userCentre.persistentState()},
                      {"trade", m_trade.state()}};
    if (m_firstStartMs > 0)
        state.insert("firstStartMs", m_firstStartMs);
    return state;
}

void ZRTestPlatformState::saveSoon()
{
    if (m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(0, this, [this] {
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
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_written = bytes;
    return true;
}

void ZRTestPlatformState::watch(ZRTestHttpServer &server)
{
    connect(&server, &ZRTestHttpServer::replyFinished, this, &ZRTestPlatformState::saveSoon);
}
