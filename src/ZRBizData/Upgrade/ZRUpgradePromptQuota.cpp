#include "ZRBizData/Upgrade/ZRUpgradePromptQuota.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRCore/Config/IZRConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace ZRUpgradePromptQuota {

namespace {

// The prompt file is a handful of members; anything bigger is not ours.
constexpr qint64 kMaxQuotaFileBytes = 1 << 20;

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(kMaxQuotaFileBytes));
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

QString popupCountKey(int64_t id, const QDate &day)
{
    return QStringLiteral("%1_%2").arg(id).arg(day.toString(QStringLiteral("yyyyMMdd")));
}

QString popupCountFile(const QString &updateRoot)
{
    return updateRoot + QStringLiteral("/popup.json");
}

int32_t countIn(const QByteArray &fileBytes, const QString &key)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fileBytes);
    return doc.isObject() ? zrJsonInteger(doc.object().value(key)) : 0;
}

int32_t popupShownToday(const QString &updateRoot, int64_t id, const QDate &today)
{
    return zrJsonInteger(readObject(popupCountFile(updateRoot)).value(popupCountKey(id, today)));
}

std::optional<int32_t> bumpPopupShownToday(const QString &updateRoot, int64_t id, const QDate &today)
{
    const QString path = popupCountFile(updateRoot);
    QJsonObject counts = readObject(path);
    const QString todaySuffix = QLatin1Char('_') + today.toString(QStringLiteral("yyyyMMdd"));
    for (const QString &key : counts.keys()) {
        if (!key.endsWith(todaySuffix))
            counts.remove(key);
    }
    const int32_t raised = int32_t(std::min<int64_t>(int64_t(popupShownToday(updateRoot, id, today)) + 1, INT32_MAX));
    counts.insert(popupCountKey(id, today), raised);
    if (!IZRConfig::writeJsonFile(path.toStdString(), counts))
        return std::nullopt;
    return raised;
}

} // namespace ZRUpgradePromptQuota
