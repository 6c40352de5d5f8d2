// Shared test entry: a real QApplication on the offscreen platform, and a data
// home of its own for every test program so runs never see each other's files.
// Programs run in the build folder: the paths of source and build files compiled
// into the tests are relative to it, so that they are the same in every clone.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The nearest folder above the program that holds CMake's cache.
void enterBuildFolder()
{
    for (QDir dir(QCoreApplication::applicationDirPath());; ) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) {
            QDir::setCurrent(dir.path());
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir dataHome;
    if (!qEnvironmentVariableIsSet("ZR_DATA_HOME") && dataHome.isValid())
        qputenv("ZR_DATA_HOME", dataHome.path().toUtf8());

    QApplication app(argc, argv);
    enterBuildFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
