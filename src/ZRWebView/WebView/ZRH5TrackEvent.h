#pragma once

#include "ZRCore/Analytics/ZRTrackProperties.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QJsonObject>

#include <optional>
#include <string>

// An analytics event as a platform page describes it to the track commands:
// its name from "event", else "eventName", else "event_name"; its properties
// from the "properties" object, else the "props" object, else the top-level
// keys (the name and source keys left out). Numbers become integers cut
// toward zero, bools stay bools, everything else becomes text.
struct ZRWEBVIEW_EXPORT ZRH5TrackEvent
{
    std::string name;
    ZRTrackProperties properties;

    // None when the page named no event.
    static std::optional<ZRH5TrackEvent> fromParams(const QJsonObject &params);
};
