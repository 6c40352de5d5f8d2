/*
 * Reads KEY=value lines from a file into one table for the whole process and answers lookups from
 * it under a mutex. The process's real environment is neither read nor changed. Loads add up: a
 * later file replaces the keys it names and leaves the others until clear.
 */
#include "ZRCore/Utils/ZREnvProvider.h"

#include <fstream>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

struct EnvTable
{
    std::mutex mutex;
    std::unordered_map<std::string, std::string> values;
};

EnvTable &table()
{
    static EnvTable instance;
    return instance;
}

std::string_view trimmed(std::string_view s)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

std::string_view unquoted(std::string_view value)
{
    // The size check keeps a lone quote, which is both first and last character, as it is. Only
    // one pair is removed.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

namespace ZREnvProvider {

void load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    // Collected apart from the table, so the lock is not held while reading and other threads see
    // all of the file's values or none.
    std::unordered_map<std::string, std::string> read;
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        if (key.empty())
            continue;
        // Split at the first equals sign: A = "x=1" stores x=1 under A. A repeated key keeps its
        // last value.
        read[std::string(key)] = std::string(unquoted(trimmed(line.substr(eq + 1))));
    }
    EnvTable &t = table();
    std::lock_guard lock(t.mutex);
    for (auto &[key, value] : read)
        t.values[key] = std::move(value);
}

std::string get(const std::string &key)
{
    EnvTable &t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.values.find(key);
    // A missing key and an empty value look alike here; has tells them apart.
    return it == t.values.end() ? std::string() : it->second;
}

bool has(const std::string &key)
{
    EnvTable &t = table();
    std::lock_guard lock(t.mutex);
    return t.values.count(key) != 0;
}

void clear()
{
    EnvTable &t = table();
    std::lock_guard lock(t.mutex);
    t.values.clear();
}

} // namespace ZREnvProvider
