#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The payload of a message: six unsigned 64-bit numbers and two byte strings,
// each with a presence bit so that a handler can tell a field that was not
// given from zero or empty. Which fields a message id uses is the message
// table's business. A body travels as std::shared_ptr and every handler of a
// message receives the same object: handlers treat it as read-only.
class ZRCORE_EXPORT ZRMessageBody
{
public:
    ZRMessageBody();
    ZRMessageBody(const ZRMessageBody &other);
    ZRMessageBody &operator=(const ZRMessageBody &other);
    virtual ~ZRMessageBody();

    // Readers return the stored value whether or not its bit is set.
    uint64_t lparam() const;
    bool has_lparam() const;
    void set_lparam(uint64_t value);
    void clear_lparam();

    uint64_t p1() const;
    bool has_p1() const;
    void set_p1(uint64_t value);
    void clear_p1();

    uint64_t p2() const;
    bool has_p2() const;
    void set_p2(uint64_t value);
    void clear_p2();

    uint64_t p3() const;
    bool has_p3() const;
    void set_p3(uint64_t value);
    void clear_p3();

    uint64_t p4() const;
    bool has_p4() const;
    void set_p4(uint64_t value);
    void clear_p4();

    uint64_t p5() const;
    bool has_p5() const;
    void set_p5(uint64_t value);
    void clear_p5();

    // Bytes, by convention UTF-8 text. Setting an empty string marks it present;
    // the pointer form with a null pointer or no bytes changes nothing, and
    // otherwise keeps embedded zero bytes.
    const std::string &exparam() const;
    bool has_exparam() const;
    void set_exparam(const std::string &value);
    void set_exparam(const char *data, size_t size);
    void clear_exparam();

    // Bytes, by convention UTF-8 text or JSON; as exparam.
    const std::string &exdata() const;
    bool has_exdata() const;
    void set_exdata(const std::string &value);
    void set_exdata(const char *data, size_t size);
    void clear_exdata();

private:
    // One value per field, equal to the field's presence bit.
    enum EnParamType : uint16_t {
        kLparam = 0x01,
        kP1 = 0x02,
        kP2 = 0x04,
        kP3 = 0x08,
        kP4 = 0x10,
        kP5 = 0x20,
        kExparam = 0x40,
        kExdata = 0x80,
    };

    bool hasParam(EnParamType type) const;
    void setParam(EnParamType type, bool present);

    void setNumber(EnParamType type, uint64_t &field, uint64_t value);
    void clearNumber(EnParamType type, uint64_t &field);
    void setBytes(EnParamType type, std::string &field, const std::string &value);
    void setBytes(EnParamType type, std::string &field, const char *data, size_t size);
    void clearBytes(EnParamType type, std::string &field);

    uint16_t m_mask = 0;
    uint64_t m_lparam = 0;
    uint64_t m_p1 = 0;
    uint64_t m_p2 = 0;
    uint64_t m_p3 = 0;
    uint64_t m_p4 = 0;
    uint64_t m_p5 = 0;
    std::string m_exparam;
    std::string m_exdata;
};
