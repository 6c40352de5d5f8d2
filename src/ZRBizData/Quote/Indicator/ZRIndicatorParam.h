#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

class QJsonArray;
class QJsonValue;

// Settings of one indicator. Every object is one of the thirteen indicator
// classes and its type always names that class: only the class's default
// constructor sets it, and copies keep it. The calculator relies on this.
class ZRBIZDATA_EXPORT ZRIndicatorParam
{
public:
    ZRIndicatorParam(EnZRIndicatorType type, QString name);
    virtual ~ZRIndicatorParam();

    // A new object of the same class with equal fields, owned by the caller.
    virtual std::unique_ptr<ZRIndicatorParam> clone() const = 0;
    // {"type": tag, one member per setting}; the name is not written.
    virtual QJsonObject toJson() const = 0;
    // Reads the class's keys over the current values, then normalises them so
    // that the object stays usable; never reads "type" nor touches type/name.
    virtual void fromJson(const QJsonObject &json) = 0;

    EnZRIndicatorType type() const;
    QString name() const;

protected:
    // The tag of an indicator type ("MA", "BOLL", ...), the default name.
    static QString tagOf(EnZRIndicatorType type);

    // Copies stay within a class: assigning through base references of two
    // different classes would break the type/class agreement.
    ZRIndicatorParam(const ZRIndicatorParam &other);
    ZRIndicatorParam &operator=(const ZRIndicatorParam &other);

    // {"type": the class's tag}, the start of every toJson.
    QJsonObject typedJson() const;
    // The whole 32-bit number under key, else the field unchanged.
    static void readInt(const QJsonObject &json, const char *key, int &field);
    static void readDouble(const QJsonObject &json, const char *key, double &field);
    // A stored period list is cut to the parameter editor's eight fields, so a
    // damaged file cannot make every update compute thousands of lines.
    static constexpr qsizetype kMaxStoredPeriods = 8;

    // The positive whole numbers of an array, in order, duplicates kept, at
    // most maxCount of them (all when negative); anything but an array gives none.
    static QList<int> readPeriods(const QJsonValue &value, qsizetype maxCount = -1);
    static QJsonArray periodsJson(const QList<int> &periods);

private:
    EnZRIndicatorType m_type;
    QString m_name;
};
