#pragma once

#include <QJsonObject>

#include <functional>

// A handler that a page's host registers for one bridge action. The bridge
// answers with code 0, "success" and the handler's result.
struct ZRJSHandlerEntry
{
    // Answers the query with the result; callable once, from any thread, now or later.
    using Reply = std::function<void(const QJsonObject &result)>;
    using SyncHandler = std::function<QJsonObject(const QJsonObject &params)>;
    using AsyncHandler = std::function<void(const QJsonObject &params, Reply reply)>;

    SyncHandler syncHandler;   // used when isAsync is false; runs on the main thread
    AsyncHandler asyncHandler; // used when isAsync is true; an entry that never replies leaves the query open
    bool isAsync = false;
};
