#pragma once

// A frame test program's environment: the top bar's and the data row's text
// ids (and any the program adds) read "文<id>", every colour token reads the
// fixed colour of its name, images come from the shipped skins, and the data
// home is a folder of this process, so the chart settings file starts absent.
#include "common/ZRNumberedTextsEnvironment.h"

#include "../../Support/ZRFixedTokenColours.h"

#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

namespace zrframetest {

class ChartFrameEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    explicit ChartFrameEnvironment(std::vector<unsigned int> moreIds = {},
                                   std::vector<std::pair<unsigned int, QString>> fixedTexts = {})
        : NumberedTextsEnvironment(withFrameIds(std::move(moreIds)), std::move(fixedTexts))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        qputenv("ZR_DATA_HOME", m_home.path().toUtf8());
        NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
        ZRUiResUrlTranslator::instance().setImageTemplate(QStringLiteral(ZR_BIN_DIR "/skins/common/image/%1"));
    }

private:
    static std::vector<unsigned int> withFrameIds(std::vector<unsigned int> ids)
    {
        ids.insert(ids.end(), {30005u, 30006u, 30007u, 30008u, 30009u, 30010u, 30011u, 30012u, 30013u, 30014u,
                               30015u, 30016u, 30017u, 30019u, 30020u, 30021u, 30022u, 30087u, 30097u, 30134u,
                               30135u, 30153u, 30154u, 30155u, 30156u, 30157u, 30158u, 30159u, 30160u, 30162u,
                               30163u, 30198u, 30199u, 30200u, 60126u, 60180u});
        return ids;
    }

    QTemporaryDir m_home;
};

} // namespace zrframetest
