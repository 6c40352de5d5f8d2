#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class ZRQuoteDataService;
struct ZRLoginResultData;

// The host's quote wiring until the business-data module takes it over: owns
// the quote data service for the modules' lifetime, gives it a login's
// request headers and the login and logout steps, and passes language
// switches on. Main thread.
//
// A developer run may name codes in ZR_QUOTE_CODES (comma separated): they
// are subscribed to quote pushes at every login, so the log shows quotes
// arriving before any quote widget exists.
class KEYSTONE_EXPORT ZRKeystoneQuoteData : public QObject
{
    Q_OBJECT
public:
    explicit ZRKeystoneQuoteData(QObject *parent = nullptr);
    ~ZRKeystoneQuoteData() override;

    // Headers from the current login session, then the service's login.
    void onLogin();
    void onLogout();

    ZRQuoteDataService *service() const { return m_service.get(); }

    // The request headers of a login: content negotiation, the user, the
    // client identity and the session tokens.
    static QMap<QString, QString> loginHeaders(const ZRLoginResultData &session, int64_t nowMs);
    // The codes named by ZR_QUOTE_CODES, blanks and empty entries dropped.
    static QStringList developerCodes();

private:
    std::unique_ptr<ZRQuoteDataService> m_service;
    quint64 m_developerSubscriber = 0;
};
