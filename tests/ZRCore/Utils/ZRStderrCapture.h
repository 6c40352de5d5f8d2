#pragma once

// Sends this process's standard error (fd 2) to a temporary file while alive,
// for the messages that units print before or without the log.
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <string>
#include <unistd.h>

class ZRStderrCapture
{
public:
    ZRStderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~ZRStderrCapture() { restore(); }

    std::string text()
    {
        std::fflush(stderr);
        QFile in(m_file.fileName());
        in.open(QIODevice::ReadOnly);
        return in.readAll().toStdString();
    }

    // Number of lines that start with `prefix`.
    int countLines(const std::string &prefix)
    {
        const std::string all = text();
        int count = 0;
        size_t at = 0;
        while (at < all.size()) {
            const size_t eol = all.find('\n', at);
            if (all.compare(at, prefix.size(), prefix) == 0)
                ++count;
            if (eol == std::string::npos)
                break;
            at = eol + 1;
        }
        return count;
    }

    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
