#pragma once

// A client logged in as alice against the local platform's user centre, with
// the platform's trade gateway on the same server and the trade base URL
// pointed at it. Alice's brokerage holds two accounts and no orders until a
// test adds them.
#include "../../../ZRBaseBiz/LoginSupport/ZRLoginTestEnv.h"

#include "ZRBizData/User/ZRUserInfo.h"
#include "platform/Crypto/ZRTestAuthServerCrypto.h"
#include "platform/Trade/ZRTestTradeGateway.h"

#include <QJsonDocument>

#include <memory>

class ZRTradeTestEnv : public ZRLoginTestEnv
{
protected:
    static constexpr qint64 kUin = 100000001; // alice

    void SetUp() override
    {
        ZRLoginTestEnv::SetUp();
        gateway.attach(server);
        gateway.withBrokerage([](ZRTestBrokerage &b) {
            b.addAccount(kUin, {kUin * 10 + 1, kUin * 10 + 2, "S-alice-01", 1, 1});
            b.addAccount(kUin, {kUin * 10 + 3, kUin * 10 + 2, "S-alice-02", 2, 0});
        });
        ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
        userInfo = std::make_shared<ZRUserInfo>();
        userInfo->uin = kUin;
        userInfo->accounts = {tradeAccount(kUin * 10 + 1, kUin * 10 + 2, "S-alice-01", 1, 1),
                              tradeAccount(kUin * 10 + 3, kUin * 10 + 2, "S-alice-02", 2, 0)};
    }

    // A profile account row with the fields the trade side reads.
    static ZRUserAccount tradeAccount(qint64 acctId, qint64 cltId, const std::string &subAcctId, int type, int status)
    {
        ZRUserAccount a;
        a.acctId = acctId;
        a.cltId = cltId;
        a.subAcctId = subAcctId;
        a.type = type;
        a.acctStatus = status;
        return a;
    }

    // The session key of the logged-in client, to seal scripted replies with.
    QByteArray sessionKey() const
    {
        return centre.sessionKeyOf(QByteArray::fromStdString(session().session));
    }
    // A whole reply body the way the gateway seals it.
    ZRTestHttpReply sealedReply(const QByteArray &json) const
    {
        return ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(sessionKey(), json), "text/enc;ver=1");
    }
    int callCount(const QByteArray &path) const { return int(gateway.calls(path).size()); }

    ZRTestTradeGateway gateway{centre};
    std::shared_ptr<ZRUserInfo> userInfo;
};
