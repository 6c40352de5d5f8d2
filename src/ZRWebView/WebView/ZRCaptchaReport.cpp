#include "ZRWebView/WebView/ZRCaptchaReport.h"

#include <QJsonDocument>
#include <QRegularExpression>

QString ZRCaptchaReport::ticketText(const QJsonObject &object)
{
    const QString ticket = object.value(QLatin1String("ticket")).toString();
    const QString randstr = object.value(QLatin1String("randstr")).toString();
    if (ticket.isEmpty() || randstr.isEmpty())
        return {};
    return ticket + QLatin1Char(' ') + randstr;
}

ZRCaptchaReport ZRCaptchaReport::evaluate(const QJsonObject &params)
{
    const auto solved = [](const QString &text) { return ZRCaptchaReport{kZRCaptchaSolved, text}; };
    const ZRCaptchaReport noTicket{kZRCaptchaNoTicket, {}};

    const QJsonObject data = params.value(QLatin1String("data")).toObject();
    if (const QString text = ticketText(params); !text.isEmpty())
        return solved(text);
    if (const QString text = ticketText(data); !text.isEmpty())
        return solved(text);

    QString report;
    for (const char *member : {"payload", "result", "value", "data"}) {
        report = params.value(QLatin1String(member)).toString();
        if (!report.isEmpty())
            break;
    }
    if (report.isEmpty()) {
        const bool empty = data.isEmpty() && !params.contains(QLatin1String("ticket"))
            && !params.contains(QLatin1String("randstr"));
        return empty ? ZRCaptchaReport{kZRCaptchaClosed, {}} : noTicket;
    }
    if (report.startsWith(QLatin1Char('{'))) {
        const QJsonObject inner = QJsonDocument::fromJson(report.toUtf8()).object();
        if (const QString text = ticketText(inner); !text.isEmpty())
            return solved(text);
        if (const QString text = ticketText(inner.value(QLatin1String("data")).toObject()); !text.isEmpty())
            return solved(text);
    }
    if (report.contains(QLatin1String("error"), Qt::CaseInsensitive))
        return noTicket;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = report.split(blanks, Qt::SkipEmptyParts);
    if (words.size() < 2)
        return noTicket;
    return solved(words.at(0) + QLatin1Char(' ') + words.at(1));
}
