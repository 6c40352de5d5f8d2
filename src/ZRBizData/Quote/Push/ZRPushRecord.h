#pragma once

// The members of a pushed record (an item's "msg") read straight from its
// UTF-8 bytes, with no document built, for the records that make up most of
// a market-open burst: an object of scalar members. It reads only what it
// can read exactly as QJsonDocument would and otherwise answers false: invalid
// JSON, another top-level value, a member that is an object or an array, a
// repeated name, a name with an escape or a byte outside ASCII, a text with a
// byte outside ASCII or a \u escape beyond it. The caller then reads the
// document, which decides.
//
// Names point into `utf8`, which must outlive the record.
#include "ZRBizData/Quote/Model/ZRJsonMember.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArrayView>
#include <QVarLengthArray>

class ZRJsonByteScanner;

class ZRBIZDATA_EXPORT ZRPushRecord
{
public:
    static constexpr qsizetype kMaxMembers = 64;

    // Replaces the members with those of `utf8`; false (and no members) when
    // the record is not one this reader takes. The members view `utf8`'s
    // bytes: they are valid only while those bytes are.
    bool read(QByteArrayView utf8);

    ZRJsonMembers members() const { return {m_members.data(), std::size_t(m_members.size())}; }

private:
    bool readMember(ZRJsonByteScanner &in, QByteArrayView key);

    QVarLengthArray<ZRJsonMember, 24> m_members;
    QByteArray m_text; // reused for each text value
};
