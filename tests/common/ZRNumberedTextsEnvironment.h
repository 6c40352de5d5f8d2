#pragma once

// A whole program's environment: a private config, the message dispatcher, the
// build's identity and a language pack in which each given text id reads
// "文<id>", so a test can tell which id a message carries. Texts that must
// keep their placeholders can be given as they are.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zrtest {

class NumberedTextsEnvironment : public ::testing::Environment
{
public:
    explicit NumberedTextsEnvironment(std::vector<unsigned int> ids,
                                      std::vector<std::pair<unsigned int, QString>> fixedTexts = {})
        : m_ids(std::move(ids))
        , m_fixedTexts(std::move(fixedTexts))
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
        for (const auto &[id, text] : m_fixedTexts)
            pack.write(QStringLiteral("%1=%2\n").arg(id).arg(text).toUtf8());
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
    std::vector<std::pair<unsigned int, QString>> m_fixedTexts;
    QTemporaryDir m_dir;
};

} // namespace zrtest
