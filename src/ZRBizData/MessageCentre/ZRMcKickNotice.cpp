#include "ZRBizData/MessageCentre/ZRMcKickNotice.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <limits>

namespace {

constexpr qint32 kKickOut = 2;

// A number as an unsigned 64-bit integer, fraction dropped: integers exactly,
// negative and non-finite numbers as 0 and numbers beyond the range as the
// maximum, so the conversion is always defined.
QString unsignedText(const QJsonValue &number)
{
    const qint64 whole = zrJsonWhole(number);
    if (whole < 0)
        return QStringLiteral("0");
    if (whole < std::numeric_limits<qint64>::max() || number.toInteger(-1) == whole)
        return QString::number(whole);
    // Beyond the signed range the number came as a double.
    const double d = number.toDouble();
    if (d >= 18446744073709551616.0) // 2^64
        return QString::number(std::numeric_limits<quint64>::max());
    return QString::number(static_cast<quint64>(d));
}

QString uinText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return unsignedText(value);
    return QString();
}

// Only plain decimal digits that fit 64 bits; no sign, no white space.
bool readUnsigned(const QString &text, quint64 &out)
{
    if (text.isEmpty())
        return false;
    quint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 digit = c.unicode() - u'0';
        if (n > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    out = n;
    return true;
}

} // namespace

ZRMcKickNotice ZRMcKickNotice::fromJson(const QJsonObject &o)
{
    ZRMcKickNotice v;
    v.type = zrReadLenient32(o, "type");
    const QJsonObject data = o.value(QLatin1StringView("data")).toObject();
    v.uin = uinText(data.value(QLatin1StringView("uin")));
    v.session = zrReadText(data, "session").trimmed();
    v.pushTitle = zrReadText(o, "pushTitle");
    v.pushSummary = zrReadText(o, "pushSummary");
    return v;
}

bool zrKickMatchesSession(const ZRMcKickNotice &notice, quint64 uin, const std::string &session)
{
    if (notice.type != kKickOut || uin == 0 || session.empty() || notice.uin.isEmpty() || notice.session.isEmpty())
        return false;
    quint64 noticeUin = 0;
    return readUnsigned(notice.uin, noticeUin) && noticeUin == uin
        && notice.session == QString::fromStdString(session);
}

ZRKickNoticeText zrKickNoticeText(const ZRMcKickNotice &notice, const QString &fallbackTitle,
                                  const QString &fallbackSummary)
{
    ZRKickNoticeText t;
    t.hasServerTitle = !notice.pushTitle.trimmed().isEmpty();
    t.title = t.hasServerTitle ? notice.pushTitle : fallbackTitle;
    t.hasServerSummary = !notice.pushSummary.trimmed().isEmpty();
    t.summary = t.hasServerSummary ? notice.pushSummary : fallbackSummary;
    return t;
}
