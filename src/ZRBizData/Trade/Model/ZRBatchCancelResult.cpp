#include "ZRBizData/Trade/Model/ZRBatchCancelResult.h"

#include <QJsonArray>

namespace {

std::vector<std::string> idList(const QJsonObject &object, const char *key)
{
    const QJsonArray array = object.value(QLatin1StringView(key)).toArray();
    std::vector<std::string> ids;
    ids.reserve(size_t(array.size()));
    for (const QJsonValue &element : array)
        ids.push_back(element.toString().toStdString());
    return ids;
}

} // namespace

ZRBatchCancelResult zrReadBatchCancelResult(const QJsonObject &object)
{
    return ZRBatchCancelResult{idList(object, "successList"), idList(object, "failList")};
}
