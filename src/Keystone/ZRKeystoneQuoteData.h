#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QStringList>

#include <cstdint>

class IZRQuoteDataService;

// A developer run's quote pushes before any quote widget exists: the codes
// named in ZR_QUOTE_CODES (comma separated) are subscribed on the quote data
// service of the business-data module at every login, so the log shows quotes
// arriving. Main thread.
class KEYSTONE_EXPORT ZRKeystoneQuoteData
{
public:
    // Subscribes the codes once per service; nothing without codes or service.
    void onLogin();

    // The codes named by ZR_QUOTE_CODES, blanks and empty entries dropped.
    static QStringList developerCodes();

private:
    IZRQuoteDataService *m_subscribedOn = nullptr;
    quint64 m_subscriber = 0;
};
