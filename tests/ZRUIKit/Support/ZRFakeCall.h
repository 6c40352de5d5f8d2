#pragma once

// One call a widget made on a fake service, as the test reads it back.
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct ZRFakeCall
{
    QString op;                // the operation's name, e.g. "subscribeOrderbook"
    quint64 subscriberId = 0;  // subscriptions and generateSubscriberId (the id it gave)
    QString tag;               // the subscriber's tag when the call was made
    QString topic;             // push topic of a (un)subscription; K-line: period names joined by ","
    QStringList codes;         // codes or markets, the one code of a single-code call
    QVariantMap params;        // every other argument, by its name in the interface
    quint64 requestId = 0;     // requests only: the id to release it by

    QVariant param(const QString &name) const { return params.value(name); }
};
