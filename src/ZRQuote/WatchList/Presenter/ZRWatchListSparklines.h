#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The intraday course behind the watch list's sparklines: for each code the
// day's minute prices and the previous close, read from the quote data
// service's day minutes. A code is asked for when it has no course yet or its
// last request is kRefreshMs old, never twice at once; answers that arrive
// after clear() change nothing. Main thread only.
class ZRQUOTE_EXPORT ZRWatchListSparklines : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kRefreshMs = 60000;

    struct Course
    {
        QList<double> prices;
        double previousClose = 0.0;
    };

    // `clock` gives milliseconds of a steady time base.
    explicit ZRWatchListSparklines(std::function<qint64()> clock, QObject *parent = nullptr);

    void follow(const QStringList &codes);
    // Forgets every course, as at a logout.
    void clear();
    // Empty while the code has none.
    Course courseOf(const QString &code) const;

Q_SIGNALS:
    void courseArrived(const QString &code);

private:
    struct Entry
    {
        Course course;
        qint64 askedAt = 0;
        bool inFlight = false;
    };

    QHash<QString, Entry> m_entries;
    quint64 m_generation = 0;
    std::function<qint64()> m_clock;
};
