/*
 * Keeps each payload field together with a presence bit in one 16-bit mask. The public accessors
 * are thin: they pass their field and its bit to a few shared helpers, so value and bit change
 * together. Getters read the field without looking at the mask, so the clear helpers must reset
 * the value too. The class does no locking.
 */
#include "ZRCore/Message/ZRMessageBody.h"

ZRMessageBody::ZRMessageBody() = default;
// The mask is copied with the values, so fields absent in the source are absent in the copy. The
// copy has its own strings and can be changed without touching a shared body.
ZRMessageBody::ZRMessageBody(const ZRMessageBody &other) = default;
ZRMessageBody &ZRMessageBody::operator=(const ZRMessageBody &other) = default;
ZRMessageBody::~ZRMessageBody() = default;

bool ZRMessageBody::hasParam(EnParamType type) const
{
    return (m_mask & type) != 0;
}

void ZRMessageBody::setParam(EnParamType type, bool present)
{
    // The bitwise operators work on int, hence the casts back to 16 bits. With lparam and p1
    // present the mask is 0x03; clearing p1 (0x02) leaves 0x01, and then setting p3 (0x08) gives
    // 0x09.
    m_mask = present ? uint16_t(m_mask | type) : uint16_t(m_mask & ~type);
}

void ZRMessageBody::setNumber(EnParamType type, uint64_t &field, uint64_t value)
{
    // Zero is stored like other values: after set_p1(0), has_p1() is true, whereas after
    // clear_p1() it is false; p1() returns 0 in both cases.
    field = value;
    setParam(type, true);
}

void ZRMessageBody::clearNumber(EnParamType type, uint64_t &field)
{
    field = 0;
    setParam(type, false);
}

void ZRMessageBody::setBytes(EnParamType type, std::string &field, const std::string &value)
{
    setParam(type, true);
    // A caller may pass the getter's own reference back, as in set_exdata(exdata()); then just the
    // bit is set.
    if (&field != &value)
        field = value;
}

void ZRMessageBody::setBytes(EnParamType type, std::string &field, const char *data, size_t size)
{
    // Returns before the bit is touched, so an earlier value and its presence survive; clearBytes
    // removes them.
    if (!data || size == 0)
        return;
    setParam(type, true);
    field.assign(data, size);
}

void ZRMessageBody::clearBytes(EnParamType type, std::string &field)
{
    field.clear();
    setParam(type, false);
}

uint64_t ZRMessageBody::lparam() const { return m_lparam; }
bool ZRMessageBody::has_lparam() const { return hasParam(kLparam); }
void ZRMessageBody::set_lparam(uint64_t value) { setNumber(kLparam, m_lparam, value); }
void ZRMessageBody::clear_lparam() { clearNumber(kLparam, m_lparam); }

uint64_t ZRMessageBody::p1() const { return m_p1; }
bool ZRMessageBody::has_p1() const { return hasParam(kP1); }
void ZRMessageBody::set_p1(uint64_t value) { setNumber(kP1, m_p1, value); }
void ZRMessageBody::clear_p1() { clearNumber(kP1, m_p1); }

uint64_t ZRMessageBody::p2() const { return m_p2; }
bool ZRMessageBody::has_p2() const { return hasParam(kP2); }
void ZRMessageBody::set_p2(uint64_t value) { setNumber(kP2, m_p2, value); }
void ZRMessageBody::clear_p2() { clearNumber(kP2, m_p2); }

uint64_t ZRMessageBody::p3() const { return m_p3; }
bool ZRMessageBody::has_p3() const { return hasParam(kP3); }
void ZRMessageBody::set_p3(uint64_t value) { setNumber(kP3, m_p3, value); }
void ZRMessageBody::clear_p3() { clearNumber(kP3, m_p3); }

uint64_t ZRMessageBody::p4() const { return m_p4; }
bool ZRMessageBody::has_p4() const { return hasParam(kP4); }
void ZRMessageBody::set_p4(uint64_t value) { setNumber(kP4, m_p4, value); }
void ZRMessageBody::clear_p4() { clearNumber(kP4, m_p4); }

uint64_t ZRMessageBody::p5() const { return m_p5; }
bool ZRMessageBody::has_p5() const { return hasParam(kP5); }
void ZRMessageBody::set_p5(uint64_t value) { setNumber(kP5, m_p5, value); }
void ZRMessageBody::clear_p5() { clearNumber(kP5, m_p5); }

const std::string &ZRMessageBody::exparam() const { return m_exparam; }
bool ZRMessageBody::has_exparam() const { return hasParam(kExparam); }
void ZRMessageBody::set_exparam(const std::string &value) { setBytes(kExparam, m_exparam, value); }
void ZRMessageBody::set_exparam(const char *data, size_t size) { setBytes(kExparam, m_exparam, data, size); }
void ZRMessageBody::clear_exparam() { clearBytes(kExparam, m_exparam); }

const std::string &ZRMessageBody::exdata() const { return m_exdata; }
bool ZRMessageBody::has_exdata() const { return hasParam(kExdata); }
void ZRMessageBody::set_exdata(const std::string &value) { setBytes(kExdata, m_exdata, value); }
void ZRMessageBody::set_exdata(const char *data, size_t size) { setBytes(kExdata, m_exdata, data, size); }
void ZRMessageBody::clear_exdata() { clearBytes(kExdata, m_exdata); }
