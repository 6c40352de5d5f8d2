#include "platform/ZRTestHttpRequest.h"

QByteArray ZRTestHttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool ZRTestHttpRequest::hasHeader(const QByteArray &name) const
{
    return headerCount(name) > 0;
}

int ZRTestHttpRequest::headerCount(const QByteArray &name) const
{
    int n = 0;
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            ++n;
    }
    return n;
}
