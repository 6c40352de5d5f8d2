/*
 * Replaces the login service, the trade unlock and the watch list with fakes that answer from
 * static members. A test reaches those members by class name, without holding the instance that
 * the plugin registry makes through zrCmdRegister. Commands look a service up by interface, call
 * the fake, and the fake either answers from the preset values or records the call for the test to
 * check. Since static state outlives a case, it has to be put back to its defaults before the next
 * one starts.
 */
#pragma once

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactory.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRQuote/IZRStockWatchList.h"
#include "ZRWebView/IZRTradeModule.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

// The login service as the bridge commands ask it: a session that is valid or
// not, its login data, the page headers and log-outs (counted).
class ZRCmdLoginService : public IZRLoginService
{
public:
    static inline bool valid = true;
    static inline ZRLoginSessionInfo info;
    static inline int logouts = 0;

    // The values set here are the ones the tests compare against literally, such as uin 100009999
    // and "rnd-1" in the login replies, so a change here has to be carried into those expected
    // strings.
    static void reset()
    {
        valid = true;
        info = {100009999, "sess-0123456789abcd", "rnd-1"};
        logouts = 0;
    }

    bool isThreadSafe() const override { return false; }
    std::string serviceName() const override { return "fake"; }
    // The callback is dropped, so a command that waits for a login result through it gets no
    // answer from this fake.
    void doLogin(std::string, std::string, ZRLoginCallback, std::string) override {}
    void doLogout(ZRLoginCallback) override { ++logouts; }
    void doLogoutLocal(ZRLoginCallback) override {}
    bool hasValidSession() override { return valid; }
    // The uin comes from info whether or not the session is valid: with valid set to false this
    // still returns 100009999 after a reset.
    uint64_t currentUin() override { return info.uin; }
    bool isLoggedIn() override { return valid; }
    ZRLoginSessionInfo sessionInfo() override { return info; }
    // emplace leaves an entry alone when the name is already in the map, so a header the caller
    // put in earlier wins over the one offered here. After a reset the cookie reads
    // "uin=100009999".
    void authHeaders(std::unordered_map<std::string, std::string> &headers) override
    {
        headers.emplace("X-Session", "session=" + info.session);
        headers.emplace("Cookie", "uin=" + std::to_string(info.uin));
        headers.emplace("Content-Type", "application/json;charset=utf-8");
    }
    void sendSmsCode(std::string, std::string, ZRSmsCodeCallback, std::string) override {}
    void loginByCode(std::string, std::string, std::string, ZRLoginCallback, std::string) override {}
    void submit2FA(std::string, ZRLoginCallback, std::string) override {}
};

// The host's trade unlock: answers at once with `answer`, or keeps the
// completion when none is set.
class ZRCmdTradeModule : public IZRTradeModule
{
public:
    static inline std::optional<bool> answer = true;
    // Raw pointers in call order. They are for comparing, since the widgets may be gone by the
    // time a test looks.
    static inline QList<QWidget *> hosts;
    // Holds one completion: a second unanswered tradeLogin replaces the first, which is then never
    // called.
    static inline Completion pending;

    void tradeLogin(QWidget *host, Completion done) override
    {
        hosts.append(host);
        if (answer)
            done(*answer);
        else
            pending = std::move(done);
    }
};

// The watch list as the commands use it: a state per call, writes recorded
// and answered with (ok, message) at once (inside the call) or kept.
class ZRCmdWatchList : public IZRStockWatchList
{
public:
    // One recorded change: add is true for addToDefaultGroups and false for removeFromAll. The
    // owner is a QPointer, so it turns null by itself when the owner is destroyed.
    struct Write
    {
        bool add = false;
        QString market;
        QString code;
        QPointer<QObject> owner;
    };
    // Returned for whatever stock is asked about; queries tells which one it was.
    static inline ZRStockWatchListState state;
    static inline QList<Write> writes;
    static inline QList<QPair<QString, QString>> queries;
    static inline int refreshes = 0;
    static inline bool ok = true;
    static inline QString message;
    static inline bool answerAtOnce = true;
    static inline Callback pending;

    static void reset()
    {
        state = {};
        // A reset list counts as loaded, and this flag is set after the whole state has been
        // cleared, which would otherwise wipe it.
        state.ready = true;
        writes.clear();
        queries.clear();
        refreshes = 0;
        ok = true;
        message.clear();
        answerAtOnce = true;
        // Drops a kept callback without calling it.
        pending = nullptr;
    }

    ZRStockWatchListState queryState(const QString &market, const QString &code) override
    {
        queries.append({market, code});
        return state;
    }
    void refresh() override { ++refreshes; }
    void setChangeListener(QObject *, std::function<void()>) override {}
    // Neither recorded nor answered, so a call that lands here leaves writes unchanged.
    void addToGroup(QObject *, int, const QString &, const QString &, Callback) override {}
    void addToDefaultGroups(QObject *owner, const QString &market, const QString &code, Callback callback) override
    {
        write(true, owner, market, code, std::move(callback));
    }
    void createGroup(QObject *, const QString &, const QString &, const QString &, Callback) override {}
    void removeFromAll(QObject *owner, const QString &market, const QString &code, Callback callback) override
    {
        write(false, owner, market, code, std::move(callback));
    }

private:
    void write(bool add, QObject *owner, const QString &market, const QString &code, Callback callback)
    {
        // Recorded before the answer, so code run from the callback already finds this write in
        // the list.
        writes.append({add, market, code, owner});
        if (answerAtOnce)
            callback(ok, message);
        else
            pending = std::move(callback);
    }
};

// Registers (or withdraws) a fake under its interface's type name.
template<typename Impl, typename Interface>
void zrCmdRegister(bool on)
{
    // Withdrawal goes by the interface's key alone; Impl matters just for registering.
    if (on)
        CZRPluginCenter::registerInterfaceFactory(std::make_shared<TplZRPluginInterfaceFactory<Impl, Interface>>(),
                                                  true);
    else
        CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<Interface>());
}
