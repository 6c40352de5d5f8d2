#pragma once

// The ".klc" file of the K-line disk cache: one little-endian Qt data stream
// (version Qt_6_0) holding, in this order and with nothing around them,
//
//   "ZRLK"          4 raw bytes
//   version         qint16, 1
//   env, baseUrl,   QString each: quint32 byte length (0xFFFFFFFF for a null
//   code            string) and the UTF-16 code units
//   ktype, adjust   qint32 each
//   power           qint32, decimals of the prices; at least 1 in a written file
//   savedAtSec      qint64, last full refresh (or first save)
//   fullFromTime,   qint64 each, first and last bar time of the last full
//   fullToTime      refresh as the server gave them; 0 when there was none
//   count           quint32, at most kZRKlineFileMaxBars
//   bars            count x 7 qint64: time, open, close, high, low, vol, turnover

#include "ZRBizData/Quote/Kline/ZRKlineItem.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

inline constexpr qint16 kZRKlineFileVersion = 1;
// More bars than any writer keeps; a larger count marks a broken file.
inline constexpr quint32 kZRKlineFileMaxBars = 100000;

// Identity and refresh fields of a file, as written.
struct ZRBIZDATA_EXPORT ZRKlineFileHeader
{
    QString env;
    QString baseUrl;
    QString code;
    ZRKlineType ktype = ZRKlineType::Day;
    ZRAdjustType adjust = ZRAdjustType::None;
    qint32 power = 0;
    qint64 savedAtSec = 0;
    qint64 fullFromTime = 0;
    qint64 fullToTime = 0;
};

struct ZRBIZDATA_EXPORT ZRKlineFileContents
{
    ZRKlineFileHeader header;
    QList<ZRKlineItem> bars; // in file order
};

// The bytes of a file holding the header and the bars in the order given.
ZRBIZDATA_EXPORT QByteArray zrEncodeKlineFile(const ZRKlineFileHeader &header, const QList<ZRKlineItem> &bars);
// The header and bars of a whole file; nothing for another magic or version,
// a count above kZRKlineFileMaxBars, missing bytes or bytes after the last bar.
ZRBIZDATA_EXPORT std::optional<ZRKlineFileContents> zrDecodeKlineFile(const QByteArray &bytes);
// The same read from an open device holding `size` bytes from its current
// position: the header through a small buffer, the bars straight into the
// list they are returned in (one pass, no copy, nothing per bar).
ZRBIZDATA_EXPORT std::optional<ZRKlineFileContents> zrReadKlineFile(QIODevice &device, qint64 size);
