// Saved card state: any stored bytes restore into a card without harm, and a
// restored code comes back trimmed from saveState.
#include "ZRFuzzSupport.h"

#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/Card/ZRPlaceholderComponentModule.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject json = doc.isObject() ? doc.object() : QJsonObject();
    ZRCardFrame card(std::make_unique<ZRPlaceholderComponentModule>(QStringLiteral("fuzz.card"), true),
                     QStringLiteral("fuzz.card"), QStringLiteral("Fuzz"), 1);
    card.restoreState(json);
    const QJsonObject saved = card.saveState();
    const QString code = json.value(QStringLiteral("code")).toString().trimmed();
    ZR_FUZZ_CHECK(saved.value(QStringLiteral("code")).isString());
    if (!code.isEmpty())
        ZR_FUZZ_CHECK(saved.value(QStringLiteral("code")).toString() == code);
    ZR_FUZZ_CHECK(!saved.contains(QStringLiteral("state")));
    return 0;
}
