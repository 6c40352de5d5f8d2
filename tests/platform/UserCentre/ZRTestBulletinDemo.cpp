/*
 * Edits a copy of the user's stored profile for the named bulletin and writes it back in one step
 * at the end. An unknown name returns before that write, so the stored profile keeps its content.
 */
#include "platform/UserCentre/ZRTestBulletinDemo.h"

#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// JSON objects are read out as copies, so each level is put back into its parent; other markets
// and the entry's other members survive.
void zrBulletinDemoSetPermission(QJsonObject &profile, const char *market, int type)
{
    QJsonObject permissions = profile.value("permission").toObject();
    QJsonObject entry = permissions.value(QLatin1String(market)).toObject();
    entry.insert("type", type);
    permissions.insert(QLatin1String(market), entry);
    profile.insert("permission", permissions);
}

} // namespace

bool zrApplyBulletinDemo(ZRTestUserCentre &centre, qint64 uin, const QString &bulletin)
{
    QJsonObject profile = centre.profileOf(uin);
    if (bulletin == QLatin1String("w8")) {
        // The client reads the first account's flag, and asks W8SignInfo only without one.
        QJsonObject clientInfo = profile.value("clientInfo").toObject();
        QJsonArray accounts = clientInfo.value("accts").toArray();
        if (!accounts.isEmpty()) {
            QJsonObject first = accounts.at(0).toObject();
            first.insert("noNeedW8Sign", false);
            accounts.replace(0, first);
            clientInfo.insert("accts", accounts);
            profile.insert("clientInfo", clientInfo);
        }
        // This flag lives beside the profile detail, so the setProfile() call below does not
        // overwrite it.
        centre.setNeedW8Sign(uin, true);
    } else if (bulletin == QLatin1String("hk")) {
        zrBulletinDemoSetPermission(profile, "hk", 1);
    } else if (bulletin == QLatin1String("us")) {
        zrBulletinDemoSetPermission(profile, "us", 5);
        profile.insert("quotationTag", 0);
    } else {
        return false;
    }
    centre.setProfile(uin, profile);
    return true;
}
