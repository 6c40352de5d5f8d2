// Settings files: any "settings.ini" opens (one that cannot be read is kept
// aside), reads typed values without failing, and keeps a value set over it
// across a reopen; any JSON settings document reads as its top-level object
// (or empty) and writes back to the same.
#include "ZRFuzzSupport.h"

#include "ZRCore/Config/IZRConfig.h"

#include <QDir>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        const QString d = zrfuzz::scratchPath(QStringLiteral("settings"));
        QDir().mkpath(d);
        return d;
    }();
    const QByteArray input = zrfuzz::bytes(data, size);
    ZR_FUZZ_CHECK(zrfuzz::writeFile(dir + QStringLiteral("/settings.ini"), input));

    IZRConfig::readLogLevel();
    IZRConfig::init(dir.toStdString());
    IZRConfig::getInt("lang", "current_language", 0);
    IZRConfig::getDouble("image", "ratio", 0.5);
    IZRConfig::getString("server", "env", "");
    IZRConfig::setString("fuzz", "sentinel", "kept");
    IZRConfig::setInt("fuzz", "count", 7);
    IZRConfig::unInit();
    IZRConfig::init(dir.toStdString());
    ZR_FUZZ_CHECK(IZRConfig::getString("fuzz", "sentinel", "") == "kept");
    ZR_FUZZ_CHECK(IZRConfig::getInt("fuzz", "count", 0) == 7);
    IZRConfig::unInit();

    const std::string json = QString(dir + QStringLiteral("/document.json")).toStdString();
    ZR_FUZZ_CHECK(zrfuzz::writeFile(QString::fromStdString(json), input));
    const QJsonObject object = IZRConfig::readJsonFile(json);
    const QJsonDocument doc = QJsonDocument::fromJson(input);
    ZR_FUZZ_CHECK(object == (doc.isObject() ? doc.object() : QJsonObject()));
    ZR_FUZZ_CHECK(IZRConfig::writeJsonFile(json, object));
    ZR_FUZZ_CHECK(IZRConfig::readJsonFile(json) == object);
    zrfuzz::removeKeptAside(dir);
    return 0;
}
