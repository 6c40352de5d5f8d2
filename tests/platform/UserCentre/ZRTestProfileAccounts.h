#pragma once

#include <QList>
#include <QString>

// The securities accounts of a user whose securities account is opened: the
// user centre lists them in the profile and the brokerage opens the very same
// ones, so a client sees one set of accounts on both sides.
struct ZRTestProfileAccount
{
    int index = 0; // 1 cash, 2 margin
    qint64 acctId = 0;
    qint64 cltId = 0;
    QString subAcctId;
    int type = 0;
    int acctStatus = 0;
};

inline QList<ZRTestProfileAccount> zrTestProfileAccounts(qint64 uin)
{
    const auto row = [uin](int index, int type, int status) {
        return ZRTestProfileAccount{index, uin * 100 + index, uin * 10 + 1,
                                    QStringLiteral("M%1%2").arg(uin).arg(index), type, status};
    };
    return {row(1, 1, 1), row(2, 2, 0)};
}
