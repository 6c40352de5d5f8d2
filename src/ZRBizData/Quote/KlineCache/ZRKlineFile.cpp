#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <QDataStream>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

constexpr char kMagic[4] = {'Z', 'R', 'L', 'K'};
constexpr int kBarFields = 7;
constexpr qsizetype kBarBytes = kBarFields * qsizetype(sizeof(qint64));
// Enough for the header of any file the store writes; a longer one is read on.
constexpr qsizetype kHeaderProbe = 512;

// A bar in memory is its record on disk (on a little-endian host): the file
// is read straight into the list.
static_assert(std::is_trivially_copyable_v<ZRKlineItem> && std::is_standard_layout_v<ZRKlineItem>);
static_assert(sizeof(ZRKlineItem) == kBarBytes);
static_assert(offsetof(ZRKlineItem, time) == 0 && offsetof(ZRKlineItem, open) == 8
              && offsetof(ZRKlineItem, close) == 16 && offsetof(ZRKlineItem, high) == 24
              && offsetof(ZRKlineItem, low) == 32 && offsetof(ZRKlineItem, vol) == 40
              && offsetof(ZRKlineItem, turnover) == 48);

void prepare(QDataStream &stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_6_0);
}

// The header as the data stream wrote it, read field by field from the front
// of a byte range.
class HeaderCursor
{
public:
    enum class Status { Complete, NeedMore, Invalid };

    explicit HeaderCursor(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    Status read(ZRKlineFileHeader &h, quint32 &count)
    {
        if (!take(sizeof(kMagic)))
            return status();
        if (std::memcmp(m_bytes.data(), kMagic, sizeof(kMagic)) != 0)
            return Status::Invalid;
        qint16 version = 0;
        if (!number(version))
            return status();
        if (version != kZRKlineFileVersion)
            return Status::Invalid;
        qint32 ktype = 0;
        qint32 adjust = 0;
        if (!text(h.env) || !text(h.baseUrl) || !text(h.code) || !number(ktype) || !number(adjust)
            || !number(h.power) || !number(h.savedAtSec) || !number(h.fullFromTime) || !number(h.fullToTime)
            || !number(count))
            return status();
        if (count > kZRKlineFileMaxBars)
            return Status::Invalid;
        h.ktype = static_cast<ZRKlineType>(ktype);
        h.adjust = static_cast<ZRAdjustType>(adjust);
        return Status::Complete;
    }

    qsizetype used() const { return m_at; }

private:
    Status status() const { return m_invalid ? Status::Invalid : Status::NeedMore; }

    bool take(qsizetype n)
    {
        if (m_bytes.size() - m_at < n)
            return false;
        m_at += n;
        return true;
    }

    template <typename T>
    bool number(T &out)
    {
        if (!take(qsizetype(sizeof(T))))
            return false;
        out = qFromLittleEndian<T>(m_bytes.data() + m_at - qsizetype(sizeof(T)));
        return true;
    }

    // As the data stream reads a QString: a byte length (0xFFFFFFFF: a null
    // text, 0: an empty one, odd: a broken file), then UTF-16 code units.
    bool text(QString &out)
    {
        quint32 bytes = 0;
        if (!number(bytes))
            return false;
        if (bytes == 0xFFFFFFFF) {
            out = QString();
            return true;
        }
        if (bytes & 1) {
            m_invalid = true;
            return false;
        }
        if (!take(qsizetype(bytes)))
            return false;
        if (bytes == 0) {
            out = QString(QLatin1StringView("")); // empty, not null
            return true;
        }
        const char *data = m_bytes.data() + m_at - qsizetype(bytes);
        out = QString(qsizetype(bytes / 2), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(data, qsizetype(bytes / 2), out.data());
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_invalid = false;
};

// A list of n bars left uninitialised for the caller to fill: what
// QList::resizeForOverwrite (Qt 6.8) does, for the bar records only.
QList<ZRKlineItem> barsForOverwrite(qsizetype n)
{
    auto [header, data] = QTypedArrayData<ZRKlineItem>::allocate(n);
    QArrayDataPointer<ZRKlineItem> storage(header, data, n);
    return QList<ZRKlineItem>(std::move(storage));
}

// The bars as read from disk, in host order.
void barsToHostOrder(QList<ZRKlineItem> &bars)
{
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        auto *fields = reinterpret_cast<qint64 *>(bars.data());
        qFromLittleEndian<qint64>(fields, bars.size() * kBarFields, fields);
    }
}

} // namespace

QByteArray zrEncodeKlineFile(const ZRKlineFileHeader &header, const QList<ZRKlineItem> &bars)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out);
        out.writeRawData(kMagic, sizeof(kMagic));
        out << kZRKlineFileVersion << header.env << header.baseUrl << header.code << qint32(header.ktype)
            << qint32(header.adjust) << header.power << header.savedAtSec << header.fullFromTime
            << header.fullToTime << quint32(bars.size());
    }
    // The bars are fixed-size records: written straight into the buffer, as
    // the stream would write them.
    const qsizetype headerSize = bytes.size();
    bytes.resize(headerSize + bars.size() * kBarBytes);
    char *p = bytes.data() + headerSize;
    for (const ZRKlineItem &bar : bars) {
        const qint64 fields[kBarFields] = {bar.time, bar.open, bar.close, bar.high, bar.low, bar.vol, bar.turnover};
        qToLittleEndian<qint64>(fields, kBarFields, p);
        p += kBarBytes;
    }
    return bytes;
}

std::optional<ZRKlineFileContents> zrDecodeKlineFile(const QByteArray &bytes)
{
    if (bytes.size() < 6)
        return std::nullopt;
    ZRKlineFileContents file;
    quint32 count = 0;
    HeaderCursor cursor(bytes);
    if (cursor.read(file.header, count) != HeaderCursor::Status::Complete)
        return std::nullopt;
    // Exactly count records must follow: fewer is a cut file, more is trailing bytes.
    if (bytes.size() - cursor.used() != qsizetype(count) * kBarBytes)
        return std::nullopt;
    file.bars = barsForOverwrite(count);
    if (count > 0)
        std::memcpy(file.bars.data(), bytes.constData() + cursor.used(), size_t(count) * kBarBytes);
    barsToHostOrder(file.bars);
    return file;
}

std::optional<ZRKlineFileContents> zrReadKlineFile(QIODevice &device, qint64 size)
{
    if (size < 6)
        return std::nullopt;
    ZRKlineFileContents file;
    quint32 count = 0;
    QByteArray head;
    qsizetype used = 0;
    for (qsizetype want = std::min<qint64>(size, kHeaderProbe);; want = std::min<qint64>(size, want * 2)) {
        const qsizetype have = head.size();
        head.resize(want);
        if (device.read(head.data() + have, want - have) != want - have)
            return std::nullopt;
        HeaderCursor cursor(head);
        const HeaderCursor::Status status = cursor.read(file.header, count);
        if (status == HeaderCursor::Status::Invalid || (status == HeaderCursor::Status::NeedMore && want == size))
            return std::nullopt;
        if (status == HeaderCursor::Status::Complete) {
            used = cursor.used();
            break;
        }
    }
    const qsizetype barBytes = qsizetype(count) * kBarBytes;
    if (size - used != barBytes)
        return std::nullopt;
    file.bars = barsForOverwrite(count);
    char *into = reinterpret_cast<char *>(file.bars.data());
    // The probe may have read into the bars already; the rest comes in one read.
    const qsizetype early = head.size() - used;
    if (early > 0)
        std::memcpy(into, head.constData() + used, size_t(early));
    const qsizetype rest = barBytes - early;
    if (rest > 0 && device.read(into + early, rest) != rest)
        return std::nullopt;
    barsToHostOrder(file.bars);
    return file;
}
