#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// A list of origins kept in a file of the engine's folder (one origin a
// line, owner-only): those whose documents ran in the client's pages, so that
// the end of a session can empty what each of them stored, and those still to
// be emptied, so that a logout after a restart still finds what an earlier
// run left. Main thread.
class ZRWEBVIEW_EXPORT ZRPageDataOrigins
{
public:
    // More are not kept (the file is read and written whole).
    static constexpr int kMaxOrigins = 1024;

    explicit ZRPageDataOrigins(QString file);

    // Notes the origin of an http(s) address; anything else is no storage of a site.
    void note(const QUrl &address);
    void remove(const QUrl &address);
    QList<QUrl> origins() const;
    void clear();

private:
    static QString originOf(const QUrl &address);
    void write() const;

    QString m_file;
    QSet<QString> m_origins;
};
