/*
 * Turns feedback records into JSON message bodies and back, and hands them to the message
 * dispatcher. encode writes whatever it is given; the checks are in decode, so a record that
 * breaks a rule can be posted but comes back empty when decoded. encodeContext and decodeContext
 * use the same pair by wrapping a context in a minimal valid record. The session counter is the
 * one piece of shared state, and contexts carry a copy of its value from the moment they were
 * made.
 */
#include "ZRCore/Feedback/CZRUserFeedback.h"

#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>

namespace {

constexpr int kRecordVersion = 1;

// Starts at 0, which stands for "no session yet" and which decode refuses.
std::atomic<uint64_t> &sessionCounter()
{
    static std::atomic<uint64_t> counter{0};
    return counter;
}

// A decimal string of the integer type; unreadable text counts as 0.
template<typename T>
T parseDecimal(const QJsonValue &value)
{
    // A JSON value that is not a string gives empty text here and so 0. from_chars skips no
    // spaces, and the end check refuses leftovers: "12x" gives 0, as does "-5" for the unsigned
    // type.
    const QByteArray text = value.toString().toLatin1();
    T result = 0;
    const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), result);
    if (error != std::errc() || end != text.constData() + text.size())
        return 0;
    return result;
}

// "key": a whole JSON number within unsigned 32 bits.
std::optional<uint32_t> readKey(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast, which is undefined for a double that does not fit. 7.5
    // fails the floor test; 4294967295 passes.
    if (d < 0 || d > 4294967295.0 || std::floor(d) != d)
        return std::nullopt;
    return uint32_t(d);
}

// Filled by position, so the order must follow the members of ZRFeedbackContext. The two
// generations have the same type, and swapping them would still compile.
ZRFeedbackContext contextOf(const ZRFeedbackRequest &r)
{
    return ZRFeedbackContext{r.scope, r.window, r.windowGeneration, r.sessionGeneration, r.operation};
}

} // namespace

uint64_t CZRUserFeedback::advanceSession()
{
    // fetch_add returns the value before the addition, hence the + 1: the counter goes from 0 to 1
    // and 1 is returned. Callers on different threads get different numbers.
    return sessionCounter().fetch_add(1) + 1;
}

uint64_t CZRUserFeedback::sessionGeneration()
{
    return sessionCounter().load();
}

ZRFeedbackContext CZRUserFeedback::applicationContext()
{
    ZRFeedbackContext context;
    context.scope = 1;
    context.sessionGeneration = sessionGeneration();
    context.operation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return context;
}

int64_t CZRUserFeedback::now()
{
    using namespace std::chrono;
    // A steady clock does not jump when the system time is changed, but its values compare only
    // with each other, not with a calendar time.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::shared_ptr<ZRMessageBody> CZRUserFeedback::encode(const ZRFeedbackRequest &request)
{
    QJsonObject record;
    record.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(request.arguments));
    record.insert(QStringLiteral("createdAt"), QString::number(request.createdAt));
    record.insert(QStringLiteral("dedupe"), request.dedupe);
    // qint64 holds the whole unsigned range; a 32-bit int would turn 4294967295 into -1.
    record.insert(QStringLiteral("key"), qint64(request.key));
    record.insert(QStringLiteral("level"), int(request.level));
    record.insert(QStringLiteral("operation"), request.operation);
    record.insert(QStringLiteral("scope"), int(request.scope));
    record.insert(QStringLiteral("sessionGeneration"), QString::number(request.sessionGeneration));
    record.insert(QStringLiteral("text"), request.text);
    record.insert(QStringLiteral("version"), kRecordVersion);
    record.insert(QStringLiteral("window"), request.window);
    record.insert(QStringLiteral("windowGeneration"), QString::number(request.windowGeneration));
    // QJsonObject keeps its keys sorted, which gives the ascending order.
    const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);

    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(std::string(json.constData(), size_t(json.size())));
    return body;
}

std::optional<ZRFeedbackRequest> CZRUserFeedback::decode(const ZRMessageBody &body)
{
    const std::string &text = body.exdata();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject record = doc.object();

    // A missing field, a string or a fraction such as 1.5 becomes -1, which the range checks below
    // refuse.
    const qint64 level = record.value(QStringLiteral("level")).toInteger(-1);
    const qint64 scope = record.value(QStringLiteral("scope")).toInteger(-1);
    const std::optional<uint32_t> key = readKey(record.value(QStringLiteral("key")));
    if (!key)
        return std::nullopt;
    const QJsonValue arguments = record.value(QStringLiteral("arguments"));
    if (!arguments.isArray())
        return std::nullopt;
    // Levels 0 to 3 are exactly the enumerators, so the cast to EnZRFeedbackLevel below gives a
    // named level.
    if (record.value(QStringLiteral("version")).toInteger(-1) != kRecordVersion || level < 0 || level > 3
        || (scope != 0 && scope != 1))
        return std::nullopt;

    ZRFeedbackRequest request;
    request.scope = int32_t(scope);
    request.level = EnZRFeedbackLevel(level);
    request.key = *key;
    request.window = record.value(QStringLiteral("window")).toString();
    request.operation = record.value(QStringLiteral("operation")).toString();
    request.text = record.value(QStringLiteral("text")).toString();
    request.dedupe = record.value(QStringLiteral("dedupe")).toString();
    request.windowGeneration = parseDecimal<uint64_t>(record.value(QStringLiteral("windowGeneration")));
    request.sessionGeneration = parseDecimal<uint64_t>(record.value(QStringLiteral("sessionGeneration")));
    request.createdAt = parseDecimal<int64_t>(record.value(QStringLiteral("createdAt")));

    // One argument that is not a string voids the whole record; leaving it out would move the
    // later ones up a place.
    for (const QJsonValue &argument : arguments.toArray()) {
        if (!argument.isString())
            return std::nullopt;
        request.arguments.append(argument.toString());
    }

    // This is also where parseDecimal's 0 for unreadable text is caught. Key 0 with text "Saved"
    // passes, key 0 with empty text does not.
    if (request.sessionGeneration == 0 || request.operation.isEmpty() || (request.key == 0 && request.text.isEmpty())
        || request.createdAt <= 0)
        return std::nullopt;
    // A window record must name its window and the incarnation of it; application scope may leave
    // both at their defaults, as applicationContext does.
    if (request.scope == 0 && (request.window.isEmpty() || request.windowGeneration == 0))
        return std::nullopt;
    return request;
}

std::string CZRUserFeedback::encodeContext(const ZRFeedbackContext &context)
{
    ZRFeedbackRequest request;
    request.scope = context.scope;
    request.window = context.window;
    request.windowGeneration = context.windowGeneration;
    request.sessionGeneration = context.sessionGeneration;
    request.operation = context.operation;
    // The key and the creation time are there to get the record through decode; decodeContext
    // drops them again.
    request.key = 1;
    request.createdAt = now();
    return encode(request)->exdata();
}

std::optional<ZRFeedbackContext> CZRUserFeedback::decodeContext(const std::string &json)
{
    ZRMessageBody body;
    body.set_exdata(json);
    const std::optional<ZRFeedbackRequest> request = decode(body);
    if (!request)
        return std::nullopt;
    return contextOf(*request);
}

// Taken by value, so the stamp lands on this copy and the caller's record stays as it was.
void CZRUserFeedback::post(ZRFeedbackRequest request)
{
    request.createdAt = now();
    IZRMessageDispatch::postAsync(kZRMsg_UserFeedback, encode(request));
}
