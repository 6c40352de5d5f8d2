#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QStringList>

class ZRWatchListRepository;
struct ZRWatchListGroups;

// Keeps the rows of the user's watch list live until the watch-list presenter
// takes over: at login (message 6, or at once when made while logged in) it
// fetches the server's list, subscribes the brief quotes of its "all" group's
// Hong Kong and US codes and rebuilds the rows on every update. A logout
// empties the rows and ends the subscription; answers of an older session are
// dropped. Main thread only.
class ZRQUOTE_EXPORT ZRWatchListInterimFeed : public QObject
{
    Q_OBJECT
public:
    explicit ZRWatchListInterimFeed(QObject *parent = nullptr);
    ~ZRWatchListInterimFeed() override;

    const QList<ZRWatchListRowSnapshot> &rows() const { return m_rows; }
    ZRWatchListRepository *repository() const { return m_repository; }

    // The codes a fetched list shows: the "all" group's (else the first
    // visible group's) Hong Kong and US codes, in the group's order.
    static QStringList shownCodes(const ZRWatchListGroups &groups);

Q_SIGNALS:
    void rowsChanged();

private:
    void start();
    void stop();
    void rebuild();
    ZRWatchListRowSnapshot snapshotOf(const QString &code);

    ZRWatchListRepository *m_repository;
    quint64 m_generation = 0;
    QStringList m_codes;
    QSet<QString> m_pinned;
    QSet<QString> m_held; // the codes of group 8
    QList<ZRWatchListRowSnapshot> m_rows;
    QHash<QString, double> m_lastPrices;
};
