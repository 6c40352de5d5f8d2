#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr char kMagic[4] = {'Z', 'R', 'L', 'K'};
constexpr int kBarFields = 7;
constexpr qsizetype kBarBytes = kBarFields * qsizetype(sizeof(qint64));

void prepare(QDataStream &stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_6_0);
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
    QDataStream in(bytes);
    prepare(in);
    char magic[4];
    if (in.readRawData(magic, sizeof(magic)) != sizeof(magic) || std::memcmp(magic, kMagic, sizeof(magic)) != 0)
        return std::nullopt;
    qint16 version = 0;
    in >> version;
    if (version != kZRKlineFileVersion)
        return std::nullopt;

    ZRKlineFileContents file;
    ZRKlineFileHeader &h = file.header;
    qint32 ktype = 0;
    qint32 adjust = 0;
    quint32 count = 0;
    in >> h.env >> h.baseUrl >> h.code >> ktype >> adjust >> h.power >> h.savedAtSec >> h.fullFromTime
        >> h.fullToTime >> count;
    if (in.status() != QDataStream::Ok || count > kZRKlineFileMaxBars)
        return std::nullopt;
    h.ktype = static_cast<ZRKlineType>(ktype);
    h.adjust = static_cast<ZRAdjustType>(adjust);

    // Exactly count records must follow: fewer is a cut file, more is trailing bytes.
    const qsizetype offset = qsizetype(in.device()->pos());
    if (bytes.size() - offset != qsizetype(count) * kBarBytes)
        return std::nullopt;
    file.bars.reserve(count);
    const char *p = bytes.constData() + offset;
    for (quint32 i = 0; i < count; ++i, p += kBarBytes) {
        qint64 fields[kBarFields];
        qFromLittleEndian<qint64>(p, kBarFields, fields);
        file.bars.append(ZRKlineItem{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
    }
    return file;
}
