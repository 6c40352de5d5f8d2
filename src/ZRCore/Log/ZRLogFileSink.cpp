#include "ZRCore/Log/ZRLogFileSink.h"

#include "ZRCore/Log/ZRLogPruner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

// Plain bytes per chunk: big enough to compress well, small enough that a
// crash costs little.
constexpr size_t kChunkBytes = 64 * 1024;
// Room for the chunk header, the tag and deflate's worst case on top of the records.
size_t sealedBound(size_t plain)
{
    return plain + plain / 1000 + 64;
}

// Tries of a new file while the disk refuses: soon at first, then at most
// once a minute, so a full disk costs a few file creations an hour.
constexpr auto kFirstRetry = std::chrono::seconds(1);
constexpr auto kMaxRetry = std::chrono::seconds(60);

} // namespace

std::shared_ptr<ZRLogFileSink> ZRLogFileSink::create(const ZRLogAppenderConfig &config, std::string &error,
                                                     const ZRLogEngine::RetryClock &clock)
{
    ZRLogCipher::Key key = ZRLogCipher::publicKeyFromOpenSsh(config.pubKey);
    if (!key) {
        error = "pub_key is not an OpenSSH RSA public key";
        return nullptr;
    }
    return std::make_shared<ZRLogFileSink>(config, std::move(key), clock);
}

ZRLogFileSink::ZRLogFileSink(const ZRLogAppenderConfig &config, ZRLogCipher::Key publicKey,
                             ZRLogEngine::RetryClock clock)
    : ZRLogSink(config)
    , m_config(config)
    , m_publicKey(std::move(publicKey))
    , m_chunkLimit(config.maxFileSize > 0 ? std::min<size_t>(kChunkBytes, size_t(config.maxFileSize / 4) + 1) : kChunkBytes)
    , m_clock(std::move(clock))
{
    // An encrypted file is never reopened for appending (its key lives only in
    // its header), so every run starts a file of its own whatever
    // always_create_new_file says. A start on a full disk still logs: the
    // records wait, as for any later failure, until a file can be made.
    if (const int error = openNextFile(); error != 0)
        writeFailed("create", m_config.fileName + "_*.logcompr", error);
}

ZRLogFileSink::Clock::time_point ZRLogFileSink::now() const
{
    return m_clock ? m_clock() : Clock::now();
}

ZRLogFileSink::~ZRLogFileSink()
{
    sealChunk(true);
    if (!m_failing)
        return;
    m_lostRecords += uint64_t(std::count(m_pending.begin(), m_pending.end(), '\n'));
    m_lostBytes += m_pending.size();
    reportLoss();
}

void ZRLogFileSink::writeLine(std::string_view line)
{
    if (!m_pending.empty() && m_pending.size() + line.size() > m_chunkLimit)
        sealChunk();
    m_pending.append(line);
    if (m_pending.size() >= m_chunkLimit)
        sealChunk();
    // Only while nothing can be written: one chunk's records are held back.
    dropOldestBeyond(m_chunkLimit);
}

void ZRLogFileSink::flushLines()
{
    sealChunk();
}

void ZRLogFileSink::sealChunk(bool force)
{
    if (m_pending.empty())
        return;
    const bool full = m_config.maxFileSize > 0 && m_writer.isOpen() && m_writer.size() > m_writer.headerSize()
        && m_writer.size() + sealedBound(m_pending.size()) > m_config.maxFileSize;
    if (full || !m_writer.isOpen()) {
        if (m_failing && !force && now() < m_nextTry)
            return;
        if (const int error = openNextFile(); error != 0) {
            writeFailed("create", m_config.fileName + "_*.logcompr", error);
            return;
        }
    }
    if (!m_writer.writeChunk(m_pending)) {
        const int error = errno;
        // The records stay for the next file: the one that refused them (the
        // writer closed it on its last whole chunk) goes when it holds none.
        if (m_writer.size() <= m_writer.headerSize())
            std::remove(m_writer.path().c_str());
        writeFailed("write", m_writer.path(), error);
        return;
    }
    m_pending.clear();
    if (m_failing) {
        m_failing = false;
        m_retryDelay = {};
        reportLoss();
    }
}

void ZRLogFileSink::writeFailed(const char *what, const std::string &path, int error)
{
    if (!m_failing) {
        m_failing = true;
        std::fprintf(stderr, "[ZRLog] cannot %s log file %s (%s); records are held back and retried\n", what,
                     path.c_str(), std::generic_category().message(error).c_str());
    }
    m_retryDelay = m_retryDelay == Clock::duration{} ? Clock::duration(kFirstRetry)
                                                      : std::min<Clock::duration>(m_retryDelay * 2, kMaxRetry);
    m_nextTry = now() + m_retryDelay;
}

void ZRLogFileSink::dropOldestBeyond(size_t bytes)
{
    if (m_pending.size() <= bytes)
        return;
    // Down to half at once, whole lines, so that the held records are not
    // moved for every new one.
    const size_t cut = m_pending.find('\n', m_pending.size() - bytes / 2 - 1);
    const size_t dropped = cut == std::string::npos ? m_pending.size() : cut + 1;
    m_lostRecords += uint64_t(std::count(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(dropped), '\n'));
    m_lostBytes += dropped;
    m_pending.erase(0, dropped);
}

void ZRLogFileSink::reportLoss()
{
    if (m_lostRecords == 0 && m_lostBytes == 0)
        return;
    std::fprintf(stderr, "[ZRLog] %llu log records (%llu bytes) lost while the log files could not be written\n",
                 static_cast<unsigned long long>(m_lostRecords), static_cast<unsigned long long>(m_lostBytes));
    m_lostRecords = 0;
    m_lostBytes = 0;
}

int ZRLogFileSink::openNextFile()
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
    // The writer refuses existing files; the first free index wins. Any other
    // failure ends the search: the next index would fail the same way.
    int error = EEXIST; // every index of the minute taken
    for (int index = 1; index <= 9999; ++index) {
        const std::string path = stem + std::to_string(index) + ".logcompr";
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            continue;
        if (m_writer.open(path, m_publicKey.get())) {
            error = 0;
            break;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    if (error != 0)
        return error;

    const std::filesystem::path base(m_config.fileName);
    const int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    ZRLogPruner::prune(ZRLogPruner::listFiles(base.parent_path().string(), base.filename().string()), nowSeconds,
                       int64_t(m_config.expireTimeDays) * 86400, m_config.capacityLimit, &ZRLogPruner::removeFile);
    return 0;
}
