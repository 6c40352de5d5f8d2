#pragma once

// Shared by the security search tests: the shipped pinyin tables loaded once,
// records built in a line, and the directory of the local platform.
#include "ZRBizData/Search/ZRSecurityPinyin.h"
#include "ZRBizData/Search/ZRSecurityRecord.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline void loadShippedPinyin()
{
    static const bool loaded = zrPinyinTables().load(QStringLiteral(ZR_BIN_DIR "/data"));
    ASSERT_TRUE(loaded);
}

inline ZRSecurityRecord makeRecord(const QString &market, const QString &symbol, const QString &cnShort,
                                   const QString &enShort, int hot = 0, const QString &type = "stock")
{
    ZRSecurityRecord r;
    r.market = market;
    r.symbol = symbol;
    r.secuType = type;
    r.names[ZRSecurityRecord::kChineseShortName] = cnShort;
    r.names[ZRSecurityRecord::kEnglishShortName] = enShort;
    r.hotDegree = hot;
    return r;
}
