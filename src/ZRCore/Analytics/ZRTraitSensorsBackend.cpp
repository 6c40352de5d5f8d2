#include "ZRCore/Analytics/ZRTraitSensorsBackend.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Network/ZRNetworkImpl.h"
#include "ZRCore/Utils/ZRGzip.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

QJsonValue propertyValue(const ZRPropValue &value)
{
    switch (value.type) {
    case ZRPropValue::kInt: return QJsonValue(qint64(value.intValue));
    case ZRPropValue::kBool: return QJsonValue(value.boolValue);
    case ZRPropValue::kDouble: return QJsonValue(value.doubleValue);
    default: return QJsonValue(text(value.stringValue));
    }
}

} // namespace

void ZRTraitSensorsBackend::init(const ZRTrackBackendConfig &config)
{
    m_config = config;
}

std::string ZRTraitSensorsBackend::uploadUrl() const
{
    if (m_config.token.empty())
        return m_config.serverUrl;
    const char *joint = m_config.serverUrl.find('?') == std::string::npos ? "?" : "&";
    return m_config.serverUrl + joint + "token=" + m_config.token;
}

std::string ZRTraitSensorsBackend::encodeEvent(const ZRTrackEvent &event) const
{
    QJsonObject properties;
    for (const auto &[name, value] : event.props.values())
        properties.insert(text(name), propertyValue(value));

    QJsonObject object;
    object.insert(QStringLiteral("distinct_id"), text(event.distinct_id));
    object.insert(QStringLiteral("type"), text(event.type));
    if (!event.event.empty())
        object.insert(QStringLiteral("event"), text(event.event));
    if (!event.original_id.empty())
        object.insert(QStringLiteral("original_id"), text(event.original_id));
    object.insert(QStringLiteral("time"), qint64(event.time_ms));
    object.insert(QStringLiteral("properties"), properties);
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

void ZRTraitSensorsBackend::sendBatch(const std::vector<ZRTrackEvent> &events, ResultCallback callback)
{
    if (events.empty()) {
        ZRHttpResponse response;
        response.ok = true;
        callback(std::move(response));
        return;
    }
    std::string json = "[";
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0)
            json += ',';
        json += encodeEvent(events[i]);
    }
    json += ']';

    // Counts and sizes only: the events carry user ids.
    std::string body = ZRGzip::compress(json);
    ZRLOG_DEBUG(Core, "[tracker] send batch: {} events -> {} ({} bytes json, {} bytes gzip)", events.size(),
                ZRNetworkImpl::urlForLog(m_config.serverUrl), json.size(), body.size());
    if (body.empty()) {
        ZRHttpResponse response;
        response.error = "gzip compress failed";
        callback(std::move(response));
        return;
    }

    ZRHttpRequest request;
    request.url = uploadUrl();
    request.method = "POST";
    request.body = std::move(body);
    request.headers["Content-Type"] = "application/json";
    request.headers["Content-Encoding"] = "gzip";
    request.timeoutMs = kRequestTimeoutMs;
    ZRNetwork::requestRaw(request, std::move(callback));
}
