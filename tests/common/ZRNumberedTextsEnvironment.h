#pragma once

// A whole program's environment: a private config, the message dispatcher, the
// build's identity and a language pack in which each given text id reads
// "文<id>", so a test can tell which id a message carries.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace zrtest {

class NumberedTextsEnvironment : public ::testing::Environment
{
public:
    explicit NumberedTextsEnvironment(std::vector<unsigned int> ids)
        : m_ids(std::move(ids))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IZRConfig::init(m_dir.filePath(QStringLiteral("config")).toStdString());
        IZRMessageDispatch::init();
        ZRClientIdentity::instance().initFromBuild();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Languages/zhCn")));
        QFile pack(m_dir.filePath(QStringLiteral("Languages/zhCn/lang.ini")));
        ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
        for (const unsigned int id : m_ids)
            pack.write(QStringLiteral("%1=文%1\n").arg(id).toUtf8());
        pack.close();
        IZRLang::init(m_dir.filePath(QStringLiteral("Languages")).toStdString());
    }

    void TearDown() override
    {
        IZRLang::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

private:
    std::vector<unsigned int> m_ids;
    QTemporaryDir m_dir;
};

} // namespace zrtest
