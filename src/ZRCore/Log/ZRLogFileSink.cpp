#include "ZRCore/Log/ZRLogFileSink.h"

#include "ZRCore/Log/ZRLogPruner.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

// Plain bytes per chunk: big enough to compress well, small enough that a
// crash costs little.
constexpr size_t kChunkBytes = 64 * 1024;
// Room for the chunk header, the tag and deflate's worst case on top of the records.
size_t sealedBound(size_t plain)
{
    return plain + plain / 1000 + 64;
}

} // namespace

std::shared_ptr<ZRLogFileSink> ZRLogFileSink::create(const ZRLogAppenderConfig &config, std::string &error)
{
    ZRLogCipher::Key key = ZRLogCipher::publicKeyFromOpenSsh(config.pubKey);
    if (!key) {
        error = "pub_key is not an OpenSSH RSA public key";
        return nullptr;
    }
    auto sink = std::make_shared<ZRLogFileSink>(config, std::move(key));
    if (!sink->m_writer.isOpen()) {
        error = "cannot create a log file at " + config.fileName;
        return nullptr;
    }
    return sink;
}

ZRLogFileSink::ZRLogFileSink(const ZRLogAppenderConfig &config, ZRLogCipher::Key publicKey)
    : ZRLogSink(config)
    , m_config(config)
    , m_publicKey(std::move(publicKey))
    , m_chunkLimit(config.maxFileSize > 0 ? std::min<size_t>(kChunkBytes, size_t(config.maxFileSize / 4) + 1) : kChunkBytes)
{
    // An encrypted file is never reopened for appending (its key lives only in
    // its header), so every run starts a file of its own whatever
    // always_create_new_file says.
    openNextFile();
}

ZRLogFileSink::~ZRLogFileSink()
{
    sealChunk();
}

void ZRLogFileSink::writeLine(std::string_view line)
{
    if (!m_pending.empty() && m_pending.size() + line.size() > m_chunkLimit)
        sealChunk();
    m_pending.append(line);
    if (m_pending.size() >= m_chunkLimit)
        sealChunk();
}

void ZRLogFileSink::flushLines()
{
    sealChunk();
}

void ZRLogFileSink::sealChunk()
{
    if (m_pending.empty())
        return;
    const bool full = m_config.maxFileSize > 0 && m_writer.isOpen() && m_writer.size() > m_writer.headerSize()
        && m_writer.size() + sealedBound(m_pending.size()) > m_config.maxFileSize;
    if ((full || !m_writer.isOpen()) && !openNextFile()) {
        m_pending.clear();
        return;
    }
    if (!m_writer.writeChunk(m_pending)) {
        if (!m_reportedFailure) {
            m_reportedFailure = true;
            std::fprintf(stderr, "[ZRLog] cannot write log file %s\n", m_writer.path().c_str());
        }
        // A chunk written in part ends what a reader can follow in this file;
        // later chunks go to a new one instead of being lost behind it.
        m_writer.close();
    }
    m_pending.clear();
}

bool ZRLogFileSink::openNextFile()
{
    m_writer.close();
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    if (m_config.localTime) {
        localtime_r(&now, &tm);
    } else {
        now += m_config.timeZoneOffsetSeconds;
        gmtime_r(&now, &tm);
    }
    const std::string stem = fmt::format("{}_{:04}{:02}{:02}_{:02}{:02}_", m_config.fileName, tm.tm_year + 1900,
                                         tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
    // The writer refuses existing files; the first free index wins.
    for (int index = 1; index <= 9999; ++index) {
        const std::string path = stem + std::to_string(index) + ".logcompr";
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            continue;
        if (m_writer.open(path, m_publicKey.get()))
            break;
        if (!std::filesystem::exists(path, ec))
            break;
    }
    if (!m_writer.isOpen())
        return false;

    const std::filesystem::path base(m_config.fileName);
    const int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    ZRLogPruner::prune(ZRLogPruner::listFiles(base.parent_path().string(), base.filename().string()), nowSeconds,
                       int64_t(m_config.expireTimeDays) * 86400, m_config.capacityLimit, &ZRLogPruner::removeFile);
    return true;
}
