/*
 * Checks that ZRMessageBody keeps a value and a separate presence flag for each field, through
 * setting, clearing and copying, and that it can be deleted through a base pointer. Two tables of
 * accessors let the same checks run over the number fields and the string fields. presenceMask()
 * folds the has_ results into one number, so a test can also see that no other flag moved.
 */
#include "ZRCore/Message/ZRMessageBody.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// std::function wraps the member pointers so they can be called as f.get(body). bit is the field's
// place in presenceMask() and must differ from row to row.
struct NumberField
{
    const char *name;
    uint16_t bit;
    std::function<uint64_t(const ZRMessageBody &)> get;
    std::function<bool(const ZRMessageBody &)> has;
    std::function<void(ZRMessageBody &, uint64_t)> set;
    std::function<void(ZRMessageBody &)> clear;
};

// The tests loop over these rows, so a further number field is covered once it has a row with an
// unused bit; 0x40 and 0x80 are taken by the strings.
const std::vector<NumberField> &numberFields()
{
    static const std::vector<NumberField> fields = {
        {"lparam", 0x01, &ZRMessageBody::lparam, &ZRMessageBody::has_lparam, &ZRMessageBody::set_lparam,
         &ZRMessageBody::clear_lparam},
        {"p1", 0x02, &ZRMessageBody::p1, &ZRMessageBody::has_p1, &ZRMessageBody::set_p1, &ZRMessageBody::clear_p1},
        {"p2", 0x04, &ZRMessageBody::p2, &ZRMessageBody::has_p2, &ZRMessageBody::set_p2, &ZRMessageBody::clear_p2},
        {"p3", 0x08, &ZRMessageBody::p3, &ZRMessageBody::has_p3, &ZRMessageBody::set_p3, &ZRMessageBody::clear_p3},
        {"p4", 0x10, &ZRMessageBody::p4, &ZRMessageBody::has_p4, &ZRMessageBody::set_p4, &ZRMessageBody::clear_p4},
        {"p5", 0x20, &ZRMessageBody::p5, &ZRMessageBody::has_p5, &ZRMessageBody::set_p5, &ZRMessageBody::clear_p5},
    };
    return fields;
}

// Plain member pointers, because each setter name is overloaded: the exact pointer type picks the
// string form or the pointer-and-length form.
struct BytesField
{
    const char *name;
    const std::string &(ZRMessageBody::*get)() const;
    bool (ZRMessageBody::*has)() const;
    void (ZRMessageBody::*setString)(const std::string &);
    void (ZRMessageBody::*setBytes)(const char *, size_t);
    void (ZRMessageBody::*clear)();
};

const std::vector<BytesField> &bytesFields()
{
    static const std::vector<BytesField> fields = {
        {"exparam", &ZRMessageBody::exparam, &ZRMessageBody::has_exparam, &ZRMessageBody::set_exparam,
         &ZRMessageBody::set_exparam, &ZRMessageBody::clear_exparam},
        {"exdata", &ZRMessageBody::exdata, &ZRMessageBody::has_exdata, &ZRMessageBody::set_exdata,
         &ZRMessageBody::set_exdata, &ZRMessageBody::clear_exdata},
    };
    return fields;
}

// The presence bits as seen through the has_ members, in bit order.
uint16_t presenceMask(const ZRMessageBody &body)
{
    uint16_t mask = 0;
    for (const NumberField &f : numberFields())
        mask |= f.has(body) ? f.bit : 0;
    mask |= body.has_exparam() ? 0x40 : 0;
    mask |= body.has_exdata() ? 0x80 : 0;
    return mask;
}

} // namespace

TEST(ZRMessageBody, NewBodyHoldsNothing)
{
    const ZRMessageBody body;
    EXPECT_EQ(presenceMask(body), 0);
    for (const NumberField &f : numberFields())
        EXPECT_EQ(f.get(body), 0u) << f.name;
    EXPECT_TRUE(body.exparam().empty());
    EXPECT_TRUE(body.exdata().empty());
}

// Setting 0 must mark the field as present, and clearing removes the mark and brings the value
// back to 0. get() therefore returns 0 in both states, and only has() tells them apart. UINT64_MAX
// shows that all 64 bits are kept.
TEST(ZRMessageBody, NumbersTellZeroFromAbsent)
{
    for (const NumberField &f : numberFields()) {
        SCOPED_TRACE(f.name);
        ZRMessageBody body;
        f.set(body, 0);
        EXPECT_TRUE(f.has(body));
        EXPECT_EQ(f.get(body), 0u);
        EXPECT_EQ(presenceMask(body), f.bit) << "one bit per field";

        f.set(body, UINT64_MAX);
        EXPECT_EQ(f.get(body), UINT64_MAX);
        f.clear(body);
        EXPECT_FALSE(f.has(body));
        EXPECT_EQ(f.get(body), 0u);
    }
}

// The two setters differ on empty input: the string form marks the field present even for an empty
// string, while the pointer form with a null pointer or zero length leaves the field as it was.
TEST(ZRMessageBody, StringsTellEmptyFromAbsent)
{
    for (const BytesField &f : bytesFields()) {
        SCOPED_TRACE(f.name);
        ZRMessageBody body;
        (body.*f.setBytes)("ignored", 0);
        (body.*f.setBytes)(nullptr, 4);
        EXPECT_FALSE((body.*f.has)()) << "no bytes: nothing changes";

        (body.*f.setString)(std::string());
        EXPECT_TRUE((body.*f.has)());
        EXPECT_TRUE((body.*f.get)().empty());

        // The zero byte in the middle shows that the given length counts, not the first
        // terminator.
        const char bytes[] = {'a', '\0', 'b'};
        (body.*f.setBytes)(bytes, sizeof bytes);
        EXPECT_EQ((body.*f.get)(), std::string(bytes, sizeof bytes));

        (body.*f.setBytes)(nullptr, 0);
        EXPECT_EQ((body.*f.get)().size(), 3u) << "a null pointer leaves the string alone";

        (body.*f.setString)((body.*f.get)());
        EXPECT_EQ((body.*f.get)(), std::string(bytes, sizeof bytes)) << "its own string assigned to itself";

        (body.*f.clear)();
        EXPECT_FALSE((body.*f.has)());
        EXPECT_TRUE((body.*f.get)().empty());
    }
}

// p5 is 0x20 and exdata is 0x80, together 0xA0; clearing p5 leaves 0x80.
TEST(ZRMessageBody, PresenceBitsAreIndependent)
{
    ZRMessageBody body;
    body.set_p5(9);
    body.set_exdata("{}");
    EXPECT_EQ(presenceMask(body), 0xA0);
    body.clear_p5();
    EXPECT_EQ(presenceMask(body), 0x80);
}

TEST(ZRMessageBody, CopiesCarryValuesAndPresence)
{
    ZRMessageBody body;
    body.set_lparam(1);
    body.set_p3(0);
    // The explicit length keeps the part after the zero byte; without it the string would be just
    // "x".
    body.set_exparam(std::string("x\0y", 3));

    const ZRMessageBody copy(body);
    ZRMessageBody assigned;
    // Assignment must replace, not merge: this 7 and its 0x02 bit have to vanish, since body has
    // no p1.
    assigned.set_p1(7);
    assigned = body;
    for (const ZRMessageBody *b : {&copy, const_cast<const ZRMessageBody *>(&assigned)}) {
        // lparam, p3 and exparam; p3 counts although its value is 0.
        EXPECT_EQ(presenceMask(*b), 0x01 | 0x08 | 0x40);
        EXPECT_EQ(b->lparam(), 1u);
        EXPECT_EQ(b->p1(), 0u);
        EXPECT_EQ(b->exparam(), std::string("x\0y", 3));
    }
}

TEST(ZRMessageBody, SubclassDeletesThroughBase)
{
    struct Derived : ZRMessageBody
    {
        explicit Derived(bool &flag) : destroyed(flag) {}
        ~Derived() override { destroyed = true; }
        bool &destroyed;
    };
    bool destroyed = false;
    // The pointer type makes reset() delete through the base, which reaches ~Derived() because the
    // base destructor is virtual. destroyed is declared before body, so the reference is still
    // valid when the destructor writes to it.
    std::unique_ptr<ZRMessageBody> body = std::make_unique<Derived>(destroyed);
    body.reset();
    EXPECT_TRUE(destroyed);
}
