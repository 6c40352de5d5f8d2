// A pushed object laid over a parsed quote (mergeIn) reads again only the
// fields its members feed, and must come out exactly as reading the merged
// object whole: for every member of every kind of security, changed to
// another value of its type, to another type, or to null, and for members
// the quote does not know.
#include "ModelFixtures.h"

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"
#include "ZRBizData/Quote/Model/ZRQuoteMemberMerge.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Quote/Push/ZRPushRecord.h"

#include <QJsonArray>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Values a pushed member may bring in place of the held one.
QList<QJsonValue> replacements(const QJsonValue &held)
{
    QList<QJsonValue> out{QJsonValue(QJsonValue::Null), QJsonValue(QStringLiteral("20040616")), QJsonValue(501),
                          QJsonValue(true), QJsonValue(QJsonObject{{QStringLiteral("price"), 7}})};
    if (held.isDouble())
        out.append(QJsonValue(held.toDouble() * 2 + 1.5));
    if (held.isString())
        out.append(QJsonValue(QString(held.toString() + QStringLiteral("x"))));
    return out;
}

// The members of the fixtures, the classification members, and members no
// reader knows.
QStringList keysToTry(const QJsonObject &fixture)
{
    QStringList keys = fixture.keys();
    keys << QStringLiteral("first") << QStringLiteral("second") << QStringLiteral("third") << QStringLiteral("nav")
         << QStringLiteral("pPrice") << QStringLiteral("unknownMember");
    return keys;
}

} // namespace

TEST(QuoteMergeIn, EveryMemberOfEveryKindMatchesAWholeRead)
{
    const QString code = QStringLiteral("hk00700");
    int checked = 0;
    for (const char *name : {"stock.json", "option.json", "fund.json", "crypto.json", "warrant.json"}) {
        const QJsonObject fixture = loadFixture(QString::fromLatin1(name));
        ASSERT_FALSE(fixture.isEmpty()) << name;
        const ZRQuoteTick held = ZRQuoteTick::fromJson(code, fixture);
        for (const QString &key : keysToTry(fixture)) {
            for (const QJsonValue &value : replacements(fixture.value(key))) {
                const QJsonObject pushed{{key, value}, {QStringLiteral("qtTime"), 93000001}};
                ZRQuoteTick merged = held;
                merged.mergeIn(pushed);
                const ZRQuoteTick whole = ZRQuoteTick::fromJson(code, zrMergeQuoteFields(held.raw, pushed));
                ASSERT_TRUE(merged == whole) << name << " member " << key.toStdString() << " = "
                                             << QJsonDocument(QJsonArray{value}).toJson().toStdString();
                ++checked;
            }
        }
        // Many members at once, and the classification switched to each kind.
        for (int first : {0, 1, 2, 5, 8}) {
            QJsonObject pushed = fixture;
            pushed.insert(QStringLiteral("first"), first);
            pushed.insert(QStringLiteral("second"), 501);
            ZRQuoteTick merged = held;
            merged.mergeIn(pushed);
            ASSERT_TRUE(merged == ZRQuoteTick::fromJson(code, zrMergeQuoteFields(held.raw, pushed))) << name << first;
        }
    }
    EXPECT_GT(checked, 1000);
}

// The same members read from the record's bytes (no document) merge exactly
// as the parsed object does; a record the byte reader leaves (a member that is
// an object, a text beyond ASCII) is the document's.
TEST(QuoteMergeIn, MembersReadFromTheBytesMergeAsTheObject)
{
    const QString code = QStringLiteral("hk00700");
    int fromBytes = 0;
    int left = 0;
    ZRPushRecord record;
    for (const char *name : {"stock.json", "option.json", "fund.json", "crypto.json", "warrant.json"}) {
        const QJsonObject fixture = loadFixture(QString::fromLatin1(name));
        const ZRQuoteTick held = ZRQuoteTick::fromJson(code, fixture);
        for (const QString &key : keysToTry(fixture)) {
            for (const QJsonValue &value : replacements(fixture.value(key))) {
                const QJsonObject pushed{{key, value}, {QStringLiteral("qtTime"), 93000001}};
                const QByteArray bytes = QJsonDocument(pushed).toJson(QJsonDocument::Compact);
                if (!record.read(bytes)) {
                    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
                    ASSERT_TRUE(value.isObject() || beyondAscii) << name << " " << bytes.toStdString();
                    ++left;
                    continue;
                }
                ZRQuoteTick viaObject = held;
                viaObject.mergeIn(pushed);
                ZRQuoteTick viaMembers = held;
                zrMergeQuoteMembers(viaMembers, record.members());
                ASSERT_TRUE(viaMembers == viaObject) << name << " " << bytes.toStdString();
                ++fromBytes;
            }
        }
        // A first value (nothing held) is read whole in both ways.
        const QByteArray whole = QJsonDocument(fixture).toJson(QJsonDocument::Compact);
        if (record.read(whole)) {
            ZRQuoteTick viaMembers;
            viaMembers.code = code;
            zrMergeQuoteMembers(viaMembers, record.members());
            ASSERT_TRUE(viaMembers == held) << name;
        }
    }
    EXPECT_GT(fromBytes, 500);
    EXPECT_GT(left, 0);
}

TEST(QuoteMergeIn, QuoteWithoutObjectIsReadFromThePushedOneAlone)
{
    ZRQuoteTick held;
    held.code = QStringLiteral("hk1");
    held.price = 5; // set by hand: no object behind it
    const QJsonObject pushed{{QStringLiteral("vol"), 10}};
    held.mergeIn(pushed);
    EXPECT_TRUE(held == ZRQuoteTick::fromJson(QStringLiteral("hk1"), pushed));
    EXPECT_EQ(held.price, 0);
}

TEST(QuoteMergeIn, BriefQuoteMatchesAWholeRead)
{
    const QString code = QStringLiteral("hk00700");
    const QJsonObject fixture = loadFixture(QStringLiteral("stock.json"));
    const ZRBriefQuote held = ZRBriefQuote::fromJson(fixture, code);
    for (const QString &key : keysToTry(fixture)) {
        for (const QJsonValue &value : replacements(fixture.value(key))) {
            const QJsonObject pushed{{key, value}};
            ZRBriefQuote merged = held;
            merged.mergeIn(pushed);
            ASSERT_TRUE(merged == ZRBriefQuote::fromJson(zrMergeQuoteFields(fixture, pushed), code))
                << key.toStdString();
        }
    }
}
