// "VersionInfo.ini": whatever the file holds, the entries read from it are
// written back one line each and read again unchanged; and whatever it
// records of a pack, the pack reads only as the bytes it holds, and a pack
// written over it reads back as written.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Lang/ZRLangPackStore.h"
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        const QString d = zrfuzz::scratchPath(QStringLiteral("VersionInfo"));
        QDir().mkpath(d);
        ZRLangUpdater::instance()->setLangDir(d.toStdString());
        return d;
    }();
    ZRLangUpdater *updater = ZRLangUpdater::instance();
    ZR_FUZZ_CHECK(zrfuzz::writeFile(dir + QStringLiteral("/VersionInfo.ini"), zrfuzz::bytes(data, size)));
    const std::map<std::string, std::string> entries = updater->readVersionInfo();
    size_t total = 0;
    for (const auto &[key, value] : entries)
        total += key.size() + value.size();
    ZR_FUZZ_CHECK(total <= 3 * size);

    ZR_FUZZ_CHECK(updater->writeVersionInfo(entries));
    const std::map<std::string, std::string> back = updater->readVersionInfo();
    std::map<std::string, std::string> storable;
    for (const auto &[key, value] : entries) {
        if (ZRLangUpdater::isStorableVersion(key) && ZRLangUpdater::isStorableVersion(value))
            storable.emplace(key, value);
    }
    ZR_FUZZ_CHECK(back == storable);

    const QByteArray input = zrfuzz::bytes(data, size);
    const QString pack = dir + QStringLiteral("/zhCn/lang.ini");
    const ZRLangPackStore store(dir);
    ZR_FUZZ_CHECK(QDir().mkpath(dir + QStringLiteral("/zhCn")));
    ZR_FUZZ_CHECK(zrfuzz::writeFile(dir + QStringLiteral("/VersionInfo.ini"), input));
    ZR_FUZZ_CHECK(zrfuzz::writeFile(pack, input));
    const std::optional<QByteArray> read = store.read("zhCn");
    ZR_FUZZ_CHECK(!read || *read == input);
    ZR_FUZZ_CHECK(store.write("zhCn", "v1_1", input));
    ZR_FUZZ_CHECK(store.read("zhCn") == std::optional<QByteArray>(input));
    zrfuzz::removeKeptAside(dir + QStringLiteral("/zhCn"));
    return 0;
}
