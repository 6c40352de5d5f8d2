/*
 * Builds order-ticket variants by adding a user and then rewriting its profile through the user
 * centre. The user must be added before its profile is touched, because the profile is generated
 * from the user on first access and kept from then on.
 */
#include "platform/UserCentre/ZRTestOrderDemoUsers.h"

#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

// Every account of the profile through `change`.
void changeProfileAccounts(ZRTestUserCentre &centre, qint64 uin, const std::function<void(QJsonObject &)> &change)
{
    QJsonObject profile = centre.profileOf(uin);
    QJsonObject clientInfo = profile.value("clientInfo").toObject();
    QJsonArray accounts = clientInfo.value("accts").toArray();
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        QJsonObject account = accounts.at(i).toObject();
        change(account);
        // The element was read as a copy, so the change reaches the array only through this
        // assignment.
        accounts[i] = account;
    }
    clientInfo.insert("accts", accounts);
    profile.insert("clientInfo", clientInfo);
    centre.setProfile(uin, profile);
}

} // namespace

void zrAddBusyDemoUser(ZRTestUserCentre &centre)
{
    ZRTestUserCentre::User busy;
    busy.account = "busy@velmora.test";
    busy.uin = kZRTestBusyUin;
    busy.password = "velmora-busy";
    busy.salt = "5b1e0c9d7a2f4e68";
    busy.phone = "13900009998";
    busy.tradePassword = "246810";
    busy.clientStatus = 31;
    busy.hkQuote = 2;
    busy.usQuote = 5;
    busy.cnQuote = 7;
    centre.addUser(busy);
    // The margin account is the current one.
    changeProfileAccounts(centre, kZRTestBusyUin, [](QJsonObject &account) {
        // The generated accounts have types 1 and 2 with statuses 1 and 0; this turns the statuses
        // into 0 and 1.
        account.insert("acctStatus", account.value("type").toInt() == 2 ? 1 : 0);
    });
}

void zrLeaveUsAgreementsUnsigned(ZRTestUserCentre &centre, qint64 uin)
{
    changeProfileAccounts(centre, uin, [](QJsonObject &account) {
        account.insert("extra", QJsonObject{{"USNightStockContract", 0}, {"USFractionalTradingContract", 0}});
    });
    // Read afresh after the account change was stored: writing back an earlier copy would undo it.
    QJsonObject profile = centre.profileOf(uin);
    profile.insert("quotationTag", 0);
    centre.setProfile(uin, profile);
}
