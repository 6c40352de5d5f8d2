// Shared test entry: a real QApplication on the offscreen platform, and a data
// home of its own for every test program so runs never see each other's files.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir dataHome;
    if (!qEnvironmentVariableIsSet("ZR_DATA_HOME") && dataHome.isValid())
        qputenv("ZR_DATA_HOME", dataHome.path().toUtf8());

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
