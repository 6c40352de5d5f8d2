#pragma once

// Short quote of one security as lists and watch lists show it; prices scaled
// by power.

#include "ZRBizData/Quote/Model/ZRJsonMember.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>

struct ZRBIZDATA_EXPORT ZRBriefQuote {
    QString code;
    qint64 price = 0; // scaled
    qint64 chgVal = 0; // scaled
    double chgPct = 0.0; // percent
    qint64 qtTime = 0; // HHmmss and three millisecond digits
    qint64 qtDate = 0; // yyyyMMdd
    qint32 power = 0; // decimal places of the scaled prices
    qint64 vol = 0;
    qint64 turnover = 0;
    double tor = 0.0;
    double mktCap = 0.0;
    double floatMktCap = 0.0;
    double assetSize = 0.0; // a fund's, in its currency
    double amp = 0.0;
    double peTTM = 0.0;
    double peStatic = 0.0;
    double peDynamic = 0.0;
    double pb = 0.0;
    double dyrTTM = 0.0;
    double volRatio = 0.0;
    double bidAskRatio = 0.0;
    QString name;
    QString mkt;
    qint32 first = 0; // first classification level
    QString secType;
    bool delay = false;
    double chgPct5d = 0.0;
    double chgPct20d = 0.0;
    double chgPctYtd = 0.0;
    qint32 tradeStatus = 0;
    // Which of the fields above the objects read so far named (one bit a
    // member): the record keeps no object of its own.
    quint32 members = 0;

    static ZRBriefQuote fromJson(const QJsonObject &o, const QString &code);
    // The same for the members of a record read without a document.
    static ZRBriefQuote fromJson(ZRJsonMembers members, const QString &code);
    // As ZRQuoteTick::mergeIn: the newer object laid over this one's, only
    // the fields its members feed read again. A quote that holds nothing
    // becomes the newer one.
    void mergeIn(const QJsonObject &newer);
    // The same for a newer quote: the fields its members named replace these.
    void mergeIn(const ZRBriefQuote &newer);
    // No member read yet.
    bool isEmpty() const { return members == 0; }
    // Whether an object read so far named the member.
    bool hasMember(QLatin1StringView key) const;
    QString toDisplayString() const;

    friend bool operator==(const ZRBriefQuote &, const ZRBriefQuote &) = default;
};
