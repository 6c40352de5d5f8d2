#include "platform/UserCentre/ZRTestBulletinDemo.h"

#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QJsonObject>

namespace {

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
    if (bulletin == QLatin1String("w8")) {
        centre.setNeedW8Sign(uin, true);
        return true;
    }
    QJsonObject profile = centre.profileOf(uin);
    if (bulletin == QLatin1String("hk")) {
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
