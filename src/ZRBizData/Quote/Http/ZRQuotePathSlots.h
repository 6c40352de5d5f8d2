#pragma once
// The path requests of the quote data service (slots 62 to 100): each one a
// verb, a path, how its arguments become the request and a timeout, sent
// through ZRQuoteHttpManager::fetchRawGet or fetchReadPost (every slot only
// reads, so identical ones asked together share a request). The service's
// named operations are thin wrappers over `request`.
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class ZRBIZDATA_EXPORT ZRQuotePathSlots
{
public:
    // How the arguments of a request become its parameters.
    enum class Args {
        None,     // nothing is sent
        Named,    // the texts go into the query under `keys`, in argument order
        Body,     // the caller's JSON object is the POST parameters
        Query,    // the caller's map is the GET query
        Codes,    // the texts go as {"codes": [...]}
        Category, // the first text goes as {"category": ...}
    };
    struct Slot
    {
        int slot;
        bool post;
        const char *path;
        Args args;
        QStringList keys; // for Named
        int timeoutMs;
    };
    struct Arguments
    {
        QStringList texts;
        QJsonObject body;
        QMap<QString, QString> query;
    };

    static const QList<Slot> &slots();
    // Null for a slot outside 62 to 100.
    static const Slot *find(int slot);
    // Sends the slot's request; an unknown slot calls back (false, null) at once.
    static void request(ZRQuoteHttpManager &http, int slot, const Arguments &args, ZRQuoteHttpManager::RawCallback cb);
};
