#include "platform/ZRTestMultipart.h"

QByteArray ZRTestMultipart::parameter(const QByteArray &headerValue, const QByteArray &name, bool *found)
{
    if (found)
        *found = false;
    qsizetype pos = headerValue.indexOf(';');
    while (pos >= 0 && pos < headerValue.size()) {
        ++pos;
        while (pos < headerValue.size() && headerValue[pos] == ' ')
            ++pos;
        const qsizetype eq = headerValue.indexOf('=', pos);
        if (eq < 0)
            return {};
        const QByteArray key = headerValue.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        QByteArray value;
        if (pos < headerValue.size() && headerValue[pos] == '"') {
            ++pos;
            while (pos < headerValue.size() && headerValue[pos] != '"') {
                if (headerValue[pos] == '\\' && pos + 1 < headerValue.size())
                    ++pos;
                value += headerValue[pos++];
            }
            pos = headerValue.indexOf(';', pos);
        } else {
            const qsizetype end = headerValue.indexOf(';', pos);
            value = headerValue.mid(pos, end < 0 ? -1 : end - pos).trimmed();
            pos = end;
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return value;
        }
    }
    return {};
}

ZRTestMultipart ZRTestMultipart::parse(const QByteArray &contentType, const QByteArray &body)
{
    ZRTestMultipart result;
    result.boundary = parameter(contentType, "boundary");
    if (!contentType.startsWith("multipart/form-data") || result.boundary.isEmpty())
        return result;
    const QByteArray delimiter = "--" + result.boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return result;
    for (;;) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") {
            result.ok = true;
            return result;
        }
        if (body.mid(pos, 2) != "\r\n")
            return result;
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return result;
        ZRTestMultipartPart part;
        const QList<QByteArray> lines = body.mid(pos, headEnd - pos).split('\n');
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return result;
            part.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
            const QByteArray headerName = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (headerName.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
                part.name = parameter(value, "name");
                part.fileName = parameter(value, "filename", &part.hasFileName);
            } else if (headerName.compare("Content-Type", Qt::CaseInsensitive) == 0) {
                part.contentType = value;
            }
        }
        const qsizetype bodyStart = headEnd + 4;
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), bodyStart);
        if (next < 0)
            return result;
        part.body = body.mid(bodyStart, next - bodyStart);
        result.parts.append(part);
        pos = next + 2;
    }
}
