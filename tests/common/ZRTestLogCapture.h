#pragma once

#include "ZRCore/Log/zr_log.h"

#include <mutex>
#include <string>
#include <vector>

// A process log that keeps every record in memory, installed as the process
// log for its lifetime. Tests read the lines a component wrote.
class ZRTestLogCapture : public zr::zr_log
{
public:
    struct Record
    {
        zr::EnZRLogLevel level;
        zr::EnZRLogCategory category;
        std::string text;
    };

    explicit ZRTestLogCapture(zr::EnZRLogLevel minimum = zr::kZRLogVerbose);
    ~ZRTestLogCapture() override;

    void write(zr::EnZRLogLevel level, zr::EnZRLogCategory category, std::string_view text) override;

    std::vector<Record> records() const;
    // Whether some record's text contains the fragment.
    bool contains(std::string_view fragment) const;
    // All texts joined by new lines, for failure messages.
    std::string dump() const;

private:
    zr::zr_log *m_previous;
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
};
