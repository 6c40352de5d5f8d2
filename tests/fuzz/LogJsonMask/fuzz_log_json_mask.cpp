// Bodies in the trade, quote and push log lines (zr::maskedLogJson): any text
// masks without failing, within the cut it is given; a JSON text keeps its
// shape, and of every text or number under an id's or a credential's member
// (and below it) shows at most four characters behind "****"; everything
// else stays, but for a text holding JSON, which is masked the same way inside.
// Then the line as the process log writes it (zr::ZRLogIdMask, the user's
// ids by value): no id of the user stands whole in it, a second pass changes
// nothing, it grows by at most two bytes an id, and a line without the ids
// is written as it came.
#include "ZRFuzzSupport.h"

#include "ZRCore/Log/ZRLogIdMask.h"
#include "ZRCore/Log/ZRLogMask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace {

bool isMaskedText(const QString &shown)
{
    return shown.startsWith(QLatin1String("****")) && shown.mid(4).toUcs4().size() <= 4;
}

// `exact`: the body is valid UTF-8, so a masked text's tail is the original's.
void checkValue(bool exact, bool masked, const QJsonValue &original, const QJsonValue &shown)
{
    if (masked && (original.isString() || original.isDouble())) {
        ZR_FUZZ_CHECK(shown.isString());
        ZR_FUZZ_CHECK(isMaskedText(shown.toString()));
        if (exact && original.isString() && QStringView(original.toString()).isValidUtf16())
            ZR_FUZZ_CHECK(shown.toString().toStdString() == zr::maskSecret(original.toString().toStdString()));
        return;
    }
    ZR_FUZZ_CHECK(original.type() == shown.type());
    switch (original.type()) {
    case QJsonValue::Object: {
        const QJsonObject from = original.toObject();
        const QJsonObject to = shown.toObject();
        ZR_FUZZ_CHECK(from.keys() == to.keys());
        // Side by side: a lookup by a key that holds replaced characters can miss.
        for (auto it = from.constBegin(), shown = to.constBegin(); it != from.constEnd(); ++it, ++shown)
            checkValue(exact, masked || zr::isMaskedLogKey(it.key().toStdString()), it.value(), shown.value());
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray from = original.toArray();
        const QJsonArray to = shown.toArray();
        ZR_FUZZ_CHECK(from.size() == to.size());
        for (qsizetype i = 0; i < from.size(); ++i)
            checkValue(exact, masked, from.at(i), to.at(i));
        break;
    }
    case QJsonValue::String:
        // Only a text that holds JSON may change.
        if (original != shown)
            ZR_FUZZ_CHECK(original.toString().startsWith(QLatin1Char('{')) || original.toString().startsWith(QLatin1Char('[')));
        break;
    default:
        ZR_FUZZ_CHECK(original == shown);
        break;
    }
}

// The seeds' user: uin, client record id, account ids, client id and sub-account ids.
const std::vector<std::string> &userIds()
{
    static const std::vector<std::string> ids = {"100009999",  "1000099997",  "10000999901", "10000999902",
                                                 "1000099991", "M1000099991", "M1000099992", "O1000099991"};
    return ids;
}

const zr::ZRLogIdMask &userIdMask()
{
    static const zr::ZRLogIdMask *mask = [] {
        auto *made = new zr::ZRLogIdMask;
        made->add(userIds());
        return made;
    }();
    return *mask;
}

bool isDigitByte(char c)
{
    return c >= '0' && c <= '9';
}

// The rule restated: an id edged by a digit does not continue a digit run.
bool holdsWhole(const std::string &text, const std::string &id)
{
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 1)) {
        const size_t end = at + id.size();
        const bool openFront = !isDigitByte(id.front()) || at == 0 || !isDigitByte(text[at - 1]);
        const bool openBack = !isDigitByte(id.back()) || end == text.size() || !isDigitByte(text[end]);
        if (openFront && openBack)
            return true;
    }
    return false;
}

void checkMaskedByValue(const std::string &line)
{
    const std::string shown = userIdMask().masked(line);
    ZR_FUZZ_CHECK(shown.size() <= line.size() + line.size() / 3);
    ZR_FUZZ_CHECK(userIdMask().masked(shown) == shown);
    bool any = false;
    for (const std::string &id : userIds()) {
        ZR_FUZZ_CHECK(!holdsWhole(shown, id));
        any = any || holdsWhole(line, id);
    }
    if (!any)
        ZR_FUZZ_CHECK(shown == line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = zrfuzz::bytes(data, size);
    const std::string whole = zr::maskedLogJson(body);
    checkMaskedByValue(std::string(body.constData(), size));
    checkMaskedByValue(whole);
    const size_t cut = size / 2;
    ZR_FUZZ_CHECK(zr::maskedLogJson(body, cut).size() <= cut);

    const QJsonDocument original = QJsonDocument::fromJson(body);
    if (original.isNull())
        return 0;
    const QJsonDocument shown = QJsonDocument::fromJson(QByteArray::fromStdString(whole));
    ZR_FUZZ_CHECK(!shown.isNull());
    ZR_FUZZ_CHECK(original.isObject() == shown.isObject());
    checkValue(body.isValidUtf8(), false, original.isObject() ? QJsonValue(original.object()) : QJsonValue(original.array()),
               shown.isObject() ? QJsonValue(shown.object()) : QJsonValue(shown.array()));
    return 0;
}
