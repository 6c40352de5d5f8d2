// The registry as the host drives it, through real module libraries.
#include "IZRFixtureService.h"
#include "ZRFixtureJournal.h"

#include "PluginCenter/CZRPluginCenter.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// Whether the library is mapped; looking does not keep it.
bool isLoaded(const char *path)
{
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Drops a reference the registry deliberately kept, so later tests start clean.
void releaseKeptLibrary(const char *path)
{
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    dlclose(handle);
    dlclose(handle);
}

// The journal lines of one broadcast: every receiver, in byte order of names.
Lines broadcast(int event, const std::string &about, const Lines &receivers)
{
    Lines lines;
    for (const std::string &receiver : receivers)
        lines.push_back(receiver + " event " + std::to_string(event) + " " + about);
    return lines;
}

Lines join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Lines freed(const std::string &name)
{
    return {name + " destroyZRPluginModule", name + " deleted"};
}

class PluginRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CZRPluginCenter::init());
        ZRFixtureJournal::take();
    }

    void TearDown() override
    {
        CZRPluginCenter::unregisterAllModules(true);
        CZRPluginCenter::unInit();
        ZRFixtureJournal::take();
    }
};

} // namespace

TEST_F(PluginRegistryTest, DrivesModulesThroughTheirLifeCycleInOrder)
{
    // By path and by name (found beside the registry library), in the host's order.
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    EXPECT_EQ(ZRFixtureJournal::take(), join({{"zr.core onInit"}, broadcast(1, "zr.core", {"zr.core"})}));

    ASSERT_TRUE(CZRPluginCenter::loadPluginByName("zrfx_basebiz"));
    EXPECT_EQ(ZRFixtureJournal::take(),
              join({{"zr.basebiz onInit"}, broadcast(1, "zr.basebiz", {"zr.basebiz", "zr.core"})}));

    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_BIZDATA_PATH));
    const Lines all = {"zr.basebiz", "zr.bizdata", "zr.core"};
    EXPECT_EQ(ZRFixtureJournal::take(), join({{"zr.bizdata onInit"}, broadcast(1, "zr.bizdata", all)}));

    // Login walks registration order; each event reaches the modules in name order.
    CZRPluginCenter::notifyLogin();
    EXPECT_EQ(ZRFixtureJournal::take(), join({
                                            {"zr.core onLogin"}, broadcast(3, "zr.core", all),
                                            {"zr.basebiz onLogin"}, broadcast(3, "zr.basebiz", all),
                                            {"zr.bizdata onLogin"}, broadcast(3, "zr.bizdata", all),
                                        }));

    CZRPluginCenter::notifyLogout();
    EXPECT_EQ(ZRFixtureJournal::take(), join({
                                            broadcast(4, "zr.bizdata", all), {"zr.bizdata onLogout"},
                                            broadcast(4, "zr.basebiz", all), {"zr.basebiz onLogout"},
                                            broadcast(4, "zr.core", all), {"zr.core onLogout"},
                                        }));

    // zr.basebiz took the key first; zr.bizdata's registration was refused.
    ASSERT_NE(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);

    // Reverse registration order; every module freed by its own library's
    // destroyZRPluginModule; the factory left behind by zr.bizdata goes (with the
    // instance it cached) before its library does.
    CZRPluginCenter::unregisterAllModules(true);
    EXPECT_EQ(ZRFixtureJournal::take(), join({
                                            broadcast(2, "zr.bizdata", all), {"zr.bizdata onDestroy"},
                                            freed("zr.bizdata"),
                                            broadcast(2, "zr.basebiz", {"zr.basebiz", "zr.core"}),
                                            {"zr.basebiz onDestroy"}, {"zr.basebiz service deleted"},
                                            freed("zr.basebiz"),
                                            broadcast(2, "zr.core", {"zr.core"}), {"zr.core onDestroy"},
                                            freed("zr.core"),
                                        }));
    for (const char *name : {"zr.core", "zr.basebiz", "zr.bizdata"})
        EXPECT_EQ(CZRPluginCenter::getPluginModule(name), nullptr) << name;
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);
    for (const char *path : {ZRFX_CORE_PATH, ZRFX_BASEBIZ_PATH, ZRFX_BIZDATA_PATH})
        EXPECT_FALSE(isLoaded(path)) << path;
}

TEST_F(PluginRegistryTest, RefusesLibrariesThatAreNotUsableModulesAndReleasesThem)
{
    struct Case
    {
        const char *path;
        Lines journal;
    };
    const Case cases[] = {
        {"", {}},
        {ZR_TEST_SOURCE_DIR "/no-such-library.so", {}},
        {ZRFX_NODESTROY_PATH, {}},                  // refused before any module exists
        {ZRFX_NULLMODULE_PATH, {}},
        {ZRFX_NONAME_PATH, freed("")},              // created, then freed by its library
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(CZRPluginCenter::loadPlugin(c.path));
        EXPECT_EQ(ZRFixtureJournal::take(), c.journal);
        if (*c.path) {
            EXPECT_FALSE(isLoaded(c.path));
        }
    }
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.nodestroy"), nullptr);
    EXPECT_FALSE(CZRPluginCenter::loadPluginByName("zrfx_absent"));
}

TEST_F(PluginRegistryTest, LoadingTheSameModuleTwiceKeepsTheFirst)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    std::shared_ptr<IZRPluginModule> first = CZRPluginCenter::getPluginModule("zr.core");
    ASSERT_NE(first, nullptr);
    ZRFixtureJournal::take();

    // The same library again (by name and by path), and another library of the same name.
    EXPECT_TRUE(CZRPluginCenter::loadPluginByName("zrfx_core"));
    EXPECT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    EXPECT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_TWIN_PATH));
    EXPECT_EQ(ZRFixtureJournal::take(), join({freed("zr.core"), freed("zr.core"), freed("zr.core")}));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), first);
    EXPECT_FALSE(isLoaded(ZRFX_CORE_TWIN_PATH));

    // The extra references were given back: one unload unmaps the library.
    EXPECT_EQ(first.use_count(), 2);
    first.reset();
    EXPECT_TRUE(CZRPluginCenter::unloadPlugin("zr.core"));
    EXPECT_FALSE(isLoaded(ZRFX_CORE_PATH));
}

TEST_F(PluginRegistryTest, ReleasesALibraryOnlyAfterDroppingTheFactoriesItLeftBehind)
{
    // zr.bizdata keeps its factory registered past onDestroy; the unique
    // instance it cached and the factory are code of that library.
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_BIZDATA_PATH));
    std::shared_ptr<IZRFixtureService> service = CZRPluginCenter::createInterface<IZRFixtureService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->origin(), "zr.bizdata");
    service.reset();
    ZRFixtureJournal::take();

    ASSERT_TRUE(CZRPluginCenter::unloadPlugin("zr.bizdata"));
    EXPECT_EQ(ZRFixtureJournal::take(), join({broadcast(2, "zr.bizdata", {"zr.bizdata"}), {"zr.bizdata onDestroy"},
                                              freed("zr.bizdata"), {"zr.bizdata service deleted"}}));
    EXPECT_FALSE(isLoaded(ZRFX_BIZDATA_PATH));
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);

    // Without freeing, the library and what it registered stay.
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_BIZDATA_PATH));
    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.bizdata", false));
    EXPECT_NE(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);
    EXPECT_TRUE(isLoaded(ZRFX_BIZDATA_PATH));
    CZRPluginCenter::unInit();
    releaseKeptLibrary(ZRFX_BIZDATA_PATH);
    EXPECT_FALSE(isLoaded(ZRFX_BIZDATA_PATH));
}

TEST_F(PluginRegistryTest, KeepsTheLibraryOfAModuleSomebodyStillHolds)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    std::shared_ptr<IZRPluginModule> holder = CZRPluginCenter::getPluginModule("zr.core");
    ZRFixtureJournal::take();

    ASSERT_TRUE(CZRPluginCenter::unloadPlugin("zr.core"));
    EXPECT_EQ(ZRFixtureJournal::take(), join({broadcast(2, "zr.core", {"zr.core"}), {"zr.core onDestroy"}}));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), nullptr);
    ASSERT_TRUE(isLoaded(ZRFX_CORE_PATH));

    // The late holder still frees the module through its library's code.
    holder.reset();
    EXPECT_EQ(ZRFixtureJournal::take(), freed("zr.core"));
    releaseKeptLibrary(ZRFX_CORE_PATH);
}

TEST_F(PluginRegistryTest, UnInitDeletesRegisteredModulesWithoutTellingThem)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    ZRFixtureJournal::take();

    CZRPluginCenter::unInit();
    EXPECT_EQ(ZRFixtureJournal::take(), freed("zr.core"));
    EXPECT_TRUE(isLoaded(ZRFX_CORE_PATH));
    releaseKeptLibrary(ZRFX_CORE_PATH);

    // Absent again: inert until the next init, which starts empty.
    EXPECT_FALSE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    EXPECT_FALSE(isLoaded(ZRFX_CORE_PATH));
    EXPECT_FALSE(CZRPluginCenter::unregisterModule("zr.core", true));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), nullptr);
    CZRPluginCenter::notifyLogin();
    EXPECT_TRUE(ZRFixtureJournal::take().empty());
    ASSERT_TRUE(CZRPluginCenter::init());
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), nullptr);
}
