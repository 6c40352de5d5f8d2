// The language updater's version list: every entry it keeps names a known
// language, has a version that stays one line of "VersionInfo.ini" and reads
// back as written, and a size held inside the int64 range.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Lang/ZRLangUpdater.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray reply = zrfuzz::bytes(data, size);
    const std::optional<std::vector<ZRLangUpdater::LangMeta>> list = ZRLangUpdater::readVersionList(reply);
    ZR_FUZZ_CHECK(list.has_value() == QJsonDocument::fromJson(reply).isObject());
    if (!list)
        return 0;
    static ZRLangUpdater *updater = [] {
        ZRLangUpdater *u = ZRLangUpdater::instance();
        const QString dir = zrfuzz::scratchPath(QStringLiteral("Languages"));
        QDir().mkpath(dir);
        u->setLangDir(dir.toStdString());
        return u;
    }();
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    std::map<std::string, std::string> entries;
    std::set<std::string> seen;
    for (const ZRLangUpdater::LangMeta &meta : *list) {
        ZR_FUZZ_CHECK(meta.lang == "zhCn" || meta.lang == "zhTc" || meta.lang == "en");
        ZR_FUZZ_CHECK(seen.insert(meta.lang).second);
        ZR_FUZZ_CHECK(ZRLangUpdater::isStorableVersion(meta.version));
        const double size = object.value(QString::fromStdString(meta.lang)).toObject().value(QLatin1String("size")).toDouble(0);
        ZR_FUZZ_CHECK(meta.size == zrfuzz::expectedWhole(size));
        entries[meta.lang] = meta.version;
    }
    ZR_FUZZ_CHECK(updater->writeVersionInfo(entries));
    const std::map<std::string, std::string> back = updater->readVersionInfo();
    // The file keeps exactly these entries; values come back without surrounding blanks.
    std::map<std::string, std::string> expected;
    for (const auto &[lang, version] : entries) {
        const std::string trimmed = QString::fromStdString(version).trimmed().toStdString();
        expected[lang] = trimmed;
    }
    ZR_FUZZ_CHECK(back == expected);
    return 0;
}
