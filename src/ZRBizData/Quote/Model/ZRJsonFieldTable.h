#pragma once

// Lookup in a table of model-field readers keyed by JSON member name. A model
// read member by member (iterating the object) reads a sparse pushed object
// in a few steps instead of looking up every field it knows, and a newer
// object laid over a parsed one needs only the readers of its own members.
//
// Entries are structs with a `std::u16string_view key`, each key once. The
// index is an open-addressed hash built once per table; a lookup hashes the
// name's length and three of its characters and compares one or two keys.

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

template <typename Entry, std::size_t N>
class ZRJsonFieldIndex
{
public:
    explicit ZRJsonFieldIndex(const Entry (&table)[N])
        : m_table(table)
    {
        m_slots.fill(kEmpty);
        for (std::size_t i = 0; i < N; ++i) {
            Q_ASSERT(table[i].key.size() <= kMaxKeyLength);
            std::size_t slot = hash(table[i].key);
            while (m_slots[slot] != kEmpty)
                slot = (slot + 1) & kMask;
            m_slots[slot] = std::uint16_t(i);
        }
    }

    // The entry of the member name, or null.
    const Entry *find(const QString &key) const
    {
        return find(std::u16string_view(reinterpret_cast<const char16_t *>(key.utf16()), std::size_t(key.size())));
    }

    const Entry *find(QLatin1StringView key) const
    {
        char16_t name[kMaxKeyLength];
        if (key.size() > qsizetype(kMaxKeyLength))
            return nullptr; // longer than any key
        for (qsizetype i = 0; i < key.size(); ++i)
            name[i] = char16_t(uchar(key.data()[i]));
        return find(std::u16string_view(name, std::size_t(key.size())));
    }

private:
    static constexpr std::size_t kMaxKeyLength = 64;

    const Entry *find(std::u16string_view name) const
    {
        for (std::size_t slot = hash(name);; slot = (slot + 1) & kMask) {
            const std::uint16_t at = m_slots[slot];
            if (at == kEmpty)
                return nullptr;
            if (m_table[at].key == name)
                return &m_table[at];
        }
    }

    static constexpr std::size_t kSlots = 512; // a power of two, at least 2 N
    static constexpr std::size_t kMask = kSlots - 1;
    static constexpr std::uint16_t kEmpty = 0xFFFF;
    static_assert(N * 2 <= kSlots, "the table outgrew its index");

    static std::size_t hash(std::u16string_view k)
    {
        if (k.empty())
            return 0;
        return (k.size() * 131 + std::size_t(k.front()) * 31 + std::size_t(k[k.size() / 2]) * 7
                + std::size_t(k.back()))
            & kMask;
    }

    const Entry *m_table;
    std::array<std::uint16_t, kSlots> m_slots;
};
