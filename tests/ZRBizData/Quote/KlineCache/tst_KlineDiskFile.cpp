// The ".klc" layout field by field, from both sides: a file put together here
// byte by byte is read by the store, and a file the store writes is taken
// apart here at fixed offsets.
#include "KlineCacheTestSupport.h"

#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>

using namespace klinecachetest;

namespace {

// Little-endian fields appended one after the other.
class ByteWriter
{
public:
    // Stops at the first zero byte and writes no terminator or length, so it suits the four magic
    // letters only.
    void raw(const char *text) { m_bytes.append(text); }
    void i16(qint16 v) { append(v); }
    void i32(qint32 v) { append(v); }
    void u32(quint32 v) { append(v); }
    void i64(qint64 v) { append(v); }
    // Byte length, then UTF-16 code units; a null string is length 0xFFFFFFFF alone.
    void str(const QString &s)
    {
        if (s.isNull()) {
            u32(0xFFFFFFFFu);
            return;
        }
        // The length counts bytes, not characters: "prd" is written as 6 and then three 2-byte
        // units. An empty, non-null string is a length of 0 with nothing after it.
        u32(quint32(s.size() * 2));
        for (const QChar c : s)
            append(quint16(c.unicode()));
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // The field's width comes from T, which each public method fixes through its parameter type.
    // Converting explicitly keeps the bytes the same on a big-endian host.
    template<typename T>
    void append(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        m_bytes.append(buf, sizeof(T));
    }
    QByteArray m_bytes;
};

// Reads the same fields back, failing the test on a short file.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes) : m_bytes(bytes) {}

    QByteArray raw(int n) { return take(n); }
    qint16 i16() { return qFromLittleEndian<qint16>(take(2).constData()); }
    qint32 i32() { return qFromLittleEndian<qint32>(take(4).constData()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).constData()); }
    qint64 i64() { return qFromLittleEndian<qint64>(take(8).constData()); }
    // Keeps null and empty apart, as the writer does: length 0xFFFFFFFF gives a null string,
    // length 0 an empty one.
    QString str()
    {
        const quint32 length = u32();
        if (length == 0xFFFFFFFFu)
            return QString();
        const QByteArray units = take(int(length));
        QString s;
        for (int i = 0; i + 1 < units.size(); i += 2)
            s.append(QChar(qFromLittleEndian<quint16>(units.constData() + i)));
        // A default-constructed QString is null, so a length of 0 needs an explicitly empty string
        // here.
        return length == 0 ? QString(QLatin1StringView("")) : s;
    }
    // Zero means that everything was consumed. It turns negative after a read past the end,
    // because the position advances even then.
    qsizetype left() const { return m_bytes.size() - m_pos; }

private:
    QByteArray take(int n)
    {
        EXPECT_LE(m_pos + n, m_bytes.size()) << "file ends early";
        QByteArray part = m_bytes.mid(m_pos, n);
        part.resize(n); // zeros past the end keep the reads defined
        m_pos += n;
        return part;
    }
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};


} // namespace

// Pins the reading side: the bytes are put together without the encoder, so a mistake shared by
// encoder and decoder would still show up.
TEST(KlineDiskFile, FileWrittenByHandIsReadByTheStore)
{
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    const QString code = QStringLiteral("hk00700");
    // A minute in the past, so the check on savedAtSec below can tell the stored time from the
    // time of the load.
    const qint64 savedAt = QDateTime::currentSecsSinceEpoch() - 60;
    // The second bar holds a negative price and both 64-bit extremes: values must come back
    // unchanged, without narrowing or range checks.
    const QList<ZRKlineItem> list = {
        {202401020930, 385200, 386000, 386400, 384800, 1200, 462240000},
        {202401020935, 386000, -1, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 0, 7},
        {202401020940, 1, 2, 3, 4, 5, 6},
    };

    ByteWriter w;
    w.raw("ZRLK");
    w.i16(1);
    w.str(kEnv);
    w.str(kBaseUrl);
    w.str(code);
    w.i32(4); // min5
    w.i32(1); // forward
    w.i32(3); // power
    w.i64(savedAt);
    w.i64(202401020930);
    w.i64(202401021600);
    w.u32(quint32(list.size()));
    for (const ZRKlineItem &b : list) {
        // Close comes before high and low in the file. Seven 8-byte fields make 56 bytes per bar.
        for (qint64 v : {b.time, b.open, b.close, b.high, b.low, b.vol, b.turnover})
            w.i64(v);
    }

    const QString path = store.filePathFor(code, ZRKlineType::Min5, ZRAdjustType::Forward);
    EXPECT_EQ(path, store.root() + QStringLiteral("/prd/hk/hk00700/min5_forward.klc"));
    ASSERT_TRUE(writeBytes(path, w.bytes()));

    const auto record = store.loadWithMeta(code, ZRKlineType::Min5, ZRAdjustType::Forward, 3);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->data.code, code);
    EXPECT_EQ(record->data.type, ZRKlineType::Min5);
    EXPECT_EQ(record->data.adjust, ZRAdjustType::Forward);
    EXPECT_EQ(record->data.power, 3);
    // The file has no separate total; the value expected here equals the number of bars.
    EXPECT_EQ(record->data.total, 3);
    EXPECT_TRUE(sameBars(record->data.list, list));
    EXPECT_EQ(record->savedAtSec, savedAt);
    EXPECT_EQ(record->fullFromTime, 202401020930);
    EXPECT_EQ(record->fullToTime, 202401021600);

    // The encoder gives the same bytes for the same fields.
    ZRKlineFileHeader header{kEnv, kBaseUrl, code, ZRKlineType::Min5, ZRAdjustType::Forward, 3, savedAt,
                             202401020930, 202401021600};
    EXPECT_EQ(zrEncodeKlineFile(header, list), w.bytes());
}

// Pins the writing side: the store saves, and the fields are taken off one by one without the
// decoder.
TEST(KlineDiskFile, FileWrittenByTheStoreIsReadByHand)
{
    QTemporaryDir base;
    struct Case
    {
        QString baseUrl; // a null one is written as length 0xFFFFFFFF
        QString code;
    };
    const Case cases[] = {
        {kBaseUrl, QStringLiteral("us\u4E2D\u00E9")}, // code units beyond Latin-1
        {QString(), QStringLiteral("hk00005")},
        {QLatin1StringView(""), QStringLiteral("hk00005")},
    };
    for (const Case &c : cases) {
        // The null and the empty base URL share a code and would print alike, so the trace names
        // the null one.
        SCOPED_TRACE(c.code.toStdString() + " baseUrl=" + (c.baseUrl.isNull() ? "null" : c.baseUrl.toStdString()));
        ZRKlineDiskStore store(base.path(), base.path(), kEnv, c.baseUrl);
        // Given out of order; stored ascending.
        QList<ZRKlineItem> given = bars(20240102, 4, 1, 7);
        // The times now run 20240105, 20240103, 20240104, 20240102, so the store has to sort them.
        std::swap(given[0], given[3]);
        // The store stamps a full save with its own clock. Taking the time before and after the
        // call gives bounds that hold even if a second ticks over in between.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(store.save(c.code, ZRKlineType::Week, ZRAdjustType::Backward, given, 2, true, 20240102, 20240105));
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        ByteReader r(readBytes(store.filePathFor(c.code, ZRKlineType::Week, ZRAdjustType::Backward)));
        EXPECT_EQ(r.raw(4), QByteArray("ZRLK"));
        EXPECT_EQ(r.i16(), 1);
        EXPECT_EQ(r.str(), kEnv);
        const QString url = r.str();
        // QString compares null and empty as equal, so the next check alone would not notice one
        // written as the other.
        EXPECT_EQ(url.isNull(), c.baseUrl.isNull());
        EXPECT_EQ(url, c.baseUrl);
        EXPECT_EQ(r.str(), c.code);
        EXPECT_EQ(r.i32(), 1); // week
        EXPECT_EQ(r.i32(), 2); // backward
        EXPECT_EQ(r.i32(), 2); // power
        const qint64 savedAt = r.i64();
        EXPECT_GE(savedAt, before);
        EXPECT_LE(savedAt, after);
        EXPECT_EQ(r.i64(), 20240102);
        EXPECT_EQ(r.i64(), 20240105);
        ASSERT_EQ(r.u32(), 4u);
        // The same series without the swap, hence the ascending order the file must have.
        const QList<ZRKlineItem> expected = bars(20240102, 4, 1, 7);
        for (const ZRKlineItem &b : expected) {
            EXPECT_EQ(r.i64(), b.time);
            EXPECT_EQ(r.i64(), b.open);
            EXPECT_EQ(r.i64(), b.close);
            EXPECT_EQ(r.i64(), b.high);
            EXPECT_EQ(r.i64(), b.low);
            EXPECT_EQ(r.i64(), b.vol);
            EXPECT_EQ(r.i64(), b.turnover);
        }
        // The file must end right after the last bar.
        EXPECT_EQ(r.left(), 0);
    }
}

// Starts from one good file and damages one thing per case, so each refusal can be put down to
// that damage.
TEST(KlineDiskFile, DecoderRefusesBrokenFiles)
{
    const ZRKlineFileHeader header{kEnv, kBaseUrl, QStringLiteral("hk00700"), ZRKlineType::Day,
                                   ZRAdjustType::None, 3, 1700000000, 0, 0};
    const QByteArray good = zrEncodeKlineFile(header, bars(20240102, 3));
    ASSERT_TRUE(zrDecodeKlineFile(good).has_value());

    // Overwrites as many bytes as it is given, on a copy. The file's length and all later offsets
    // stay as they were.
    auto patched = [&](int offset, const QByteArray &with) { return QByteArray(good).replace(offset, with.size(), with); };
    // Counted from the end: three bars of 56 bytes, then the 4-byte count before them. With this
    // header the file has 294 bytes, so the count sits at 294 - 168 - 4 = 122.
    const int countOffset = int(good.size()) - 3 * 56 - 4;
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Patches that contain zero bytes pass their length explicitly, since a plain C string would
    // end at the first zero. Offset 4 is the version, and offset 6 the byte length of the
    // environment, the first string. The count must match the bars exactly: 4 or 2 in front of
    // three bars is refused.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"five bytes", good.left(5)},
        {"magic", patched(0, "ZRLX")},
        {"version 0", patched(4, QByteArray("\x00\x00", 2))},
        {"version 2", patched(4, QByteArray("\x02\x00", 2))},
        {"odd string length", patched(6, QByteArray("\x05\x00\x00\x00", 4))},
        {"string past the end", patched(6, QByteArray("\x00\x00\x00\x7F", 4))},
        {"header cut", good.left(countOffset + 2)},
        {"last bar cut", good.left(good.size() - 1)},
        {"trailing byte", good + QByteArray(1, '\0')},
        {"count one more than the bars", patched(countOffset, QByteArray("\x04\x00\x00\x00", 4))},
        {"count one less than the bars", patched(countOffset, QByteArray("\x02\x00\x00\x00", 4))},
        {"count above the limit", patched(countOffset, QByteArray("\xA1\x86\x01\x00", 4))}, // 100001
        {"count 0xFFFFFFFF", patched(countOffset, QByteArray("\xFF\xFF\xFF\xFF", 4))},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(zrDecodeKlineFile(c.bytes).has_value()) << c.name;

    // The limit itself is accepted; one bar more is not.
    const QList<ZRKlineItem> most = bars(1, int(kZRKlineFileMaxBars));
    // The encoder does not enforce the limit itself. It also encodes the longer list below, and
    // the refusal comes from the decoder.
    const auto decoded = zrDecodeKlineFile(zrEncodeKlineFile(header, most));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->bars.size(), qsizetype(kZRKlineFileMaxBars));
    EXPECT_FALSE(zrDecodeKlineFile(zrEncodeKlineFile(header, bars(1, int(kZRKlineFileMaxBars) + 1))).has_value());
}
