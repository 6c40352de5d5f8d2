#pragma once

#include <QJsonObject>
#include <QObject>

// The object the anchor page of the round-trip benchmark calls through QWebChannel.
class BenchChannelObject : public QObject
{
    Q_OBJECT
public:
    bool finished = false;
    Q_INVOKABLE QJsonObject echo(const QJsonObject &params) { return params; }
    Q_INVOKABLE void done() { finished = true; }
};
