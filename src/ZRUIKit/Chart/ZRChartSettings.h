#pragma once

// The chart settings file "chart_settings.json" in the data home's "config"
// folder: the view settings every chart frame shares ("chart") and the
// indicators' parameters ("indicator_params"). The document is read once per
// process and kept; every write changes the kept root first and then replaces
// the file whole and atomically, so a failed or interrupted write leaves the
// previous file. The readers below take any JSON and give defaults or the
// read rules, never more than the bounded lists. Main thread only.

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ZRIndicatorParam;

// The "chart" object as read or to be written. A key absent from the file
// reads as an unset optional (and, for the lists, an empty list).
struct ZRChartViewSettings
{
    // No usable "chart" object: the frame starts from its own defaults.
    bool empty = true;
    QList<EnZRIndicatorType> mainIndicators;
    QList<EnZRIndicatorType> subIndicators;
    std::optional<bool> hollow;
    std::optional<bool> nowPrice;
    std::optional<bool> tradePoint;
    std::optional<ZRAdjustType> adjust;
    std::optional<ZRKlineType> klineType;
    std::optional<bool> timeShareVolume;
    // Above 0: the time-share days waiting for the first bars; 0 nothing pending.
    int timeShareDays = 0;
    std::optional<bool> indicatorExpanded;
};

// The process-wide root, read from the file on the first call.
ZRUIKIT_EXPORT QJsonObject &zrChartSettings();
// The data home's "config" folder (created), or the program's folder's when
// there is no data home.
ZRUIKIT_EXPORT QString zrChartConfigDir();
ZRUIKIT_EXPORT QString zrChartSettingsPath();
// Writes the whole root; false, with a warning in the log, when the file could
// not be replaced (the root keeps the change for the next write).
ZRUIKIT_EXPORT bool zrSaveChartSettings();

// "MA", "EMA", ... "CR"; empty for a type without parameters.
ZRUIKIT_EXPORT QString zrIndicatorKey(EnZRIndicatorType type);
// MA, EMA, BOLL and SAR in order, each once; every other value dropped.
ZRUIKIT_EXPORT QList<EnZRIndicatorType> zrMainIndicatorList(const QList<EnZRIndicatorType> &types);
// VOL to CR in order, each once; every other value dropped, so a damaged
// file opens at most one pane per known indicator.
ZRUIKIT_EXPORT QList<EnZRIndicatorType> zrSubIndicatorList(const QList<EnZRIndicatorType> &types);

// root["chart"] by the read rules.
ZRUIKIT_EXPORT ZRChartViewSettings zrReadChartViewSettings(const QJsonObject &root);
// The "chart" object of the given state: every key, the lists in order.
ZRUIKIT_EXPORT QJsonObject zrChartViewSettingsJson(const ZRChartViewSettings &settings);

// The parameters of the type: its defaults read over by root["indicator_params"]'s
// member; null for a type without parameters. `replaced` is set when the stored
// period list came out empty and the defaults stand in for it.
ZRUIKIT_EXPORT std::unique_ptr<ZRIndicatorParam> zrReadIndicatorParam(const QJsonObject &root, EnZRIndicatorType type,
                                                                      bool *replaced = nullptr);
// root["indicator_params"][key] := param's JSON; the other members stay.
ZRUIKIT_EXPORT void zrStoreIndicatorParam(QJsonObject &root, const ZRIndicatorParam &param);

// False exactly when the cached quote marks the code a Hong Kong index;
// true without quote service or cached quote.
ZRUIKIT_EXPORT bool zrCanTradeCode(const QString &code);
