/*
 * Each request method hands submit() its own name, its parameters and, where a setting changes, a
 * lambda that edits m_info. submit() logs the call, then gives m_requests a closure that applies
 * the edit and reports the result.
 */
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include <algorithm>

ZRFakeUserDataService::ZRFakeUserDataService()
{
    setInstance(this);
}

ZRFakeUserDataService::~ZRFakeUserDataService()
{
    // A fake built later has taken the registration over; destroying this one must then leave that
    // one in place.
    if (instance() == this)
        setInstance(nullptr);
}

const ZRUserAccount *ZRFakeUserDataService::currentAccount() const
{
    const std::vector<ZRUserAccount> &accounts = m_info.accounts;
    const auto active = std::find_if(accounts.begin(), accounts.end(),
                                     [](const ZRUserAccount &a) { return a.acctStatus == 1; });
    // Points into m_info.accounts, so changing that vector through info() can invalidate it.
    if (active != accounts.end())
        return &*active;
    return accounts.empty() ? nullptr : &accounts.front();
}

void ZRFakeUserDataService::refreshUserDetail(ZRUserCallback callback)
{
    submit(__func__, {}, std::move(callback));
}

void ZRFakeUserDataService::requestW8SignInfo(ZRUserCallback callback)
{
    submit(__func__, {}, std::move(callback));
}

void ZRFakeUserDataService::updateCostType(int32_t type, ZRUserCallback callback)
{
    submit(__func__, {{QStringLiteral("type"), type}}, std::move(callback),
           [this, type] { m_info.clientSettingValues.costPriceType = type; });
}

void ZRFakeUserDataService::updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                                                 ZRUserCallback callback)
{
    submit(__func__, {{QStringLiteral("session"), int(session)}, {QStringLiteral("enabled"), enabled}},
           std::move(callback), [this, session, enabled] {
               ZRUserClientSetting &s = m_info.clientSettingValues;
               switch (session) {
               case ZRClientSettingRules::AfterHours:
                   s.useAfterHoursPrice = enabled;
                   break;
               case ZRClientSettingRules::Overnight:
                   s.useNightHoursPrice = enabled;
                   break;
               // Every session other than the two above lands on the pre-market flag.
               default:
                   s.usePreMarketPrice = enabled;
                   break;
               }
           });
}

void ZRFakeUserDataService::submit(const char *op, const QVariantMap &params, ZRUserCallback callback,
                                   std::function<void()> onSuccess)
{
    ZRFakeCall call;
    call.op = QString::fromLatin1(op);
    call.params = params;
    call.requestId = m_requests.newId();
    const quint64 id = call.requestId;
    // Logged before the hand-over, so a callback answered at once already finds its call in
    // calls().
    m_calls.append(call);
    m_requests.submit(id, call.op, [this, callback = std::move(callback), onSuccess = std::move(onSuccess)](bool ok) {
        // The edit comes before the callback, which can therefore read the new value from
        // userInfo().
        if (ok && onSuccess)
            onSuccess();
        // m_failureText is read when the answer runs, so setFailureText() still affects a request
        // being held.
        if (callback)
            callback(ok, ok ? std::string() : m_failureText);
    });
}
