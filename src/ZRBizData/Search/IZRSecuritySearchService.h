#pragma once

#include "ZRBizData/Search/ZRSecurityRecord.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

#include <functional>
#include <vector>

class QObject;

// What one search delivers.
struct ZRSecuritySearchResult
{
    std::vector<ZRSecurityRecord> records; // in ranking order
    qint32 status = 1;                     // 1 completed (maybe empty); 2 the remote search failed
};

// Keyword search of securities for code fields. One search per owner: a new
// search or the owner's destruction cancels the previous one. Main thread only;
// the callback runs on the main thread exactly once unless cancelled.
class ZRBIZDATA_EXPORT IZRSecuritySearchService
{
public:
    using Callback = std::function<void(ZRSecuritySearchResult)>;

    virtual ~IZRSecuritySearchService() = default;
    virtual void search(const QString &keyword, QObject *owner, Callback callback) = 0;
    virtual void cancelSearch(QObject *owner) = 0;

    // The published service, or null.
    static IZRSecuritySearchService *instance();

protected:
    static void setInstance(IZRSecuritySearchService *service);
};
