// The registry as the host drives it, through real module libraries.
#include "IZRFixtureService.h"
#include "ZRFixtureJournal.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/ZRDeferredModule.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <thread>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// Whether the library is mapped; looking does not keep it.
bool isLoaded(const char *path)
{
    // RTLD_NOLOAD yields a handle only for a library that is already mapped. A successful lookup
    // still adds a reference, which has to be given back or the check itself would keep the
    // library loaded.
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Drops a reference the registry deliberately kept, so later tests start clean.
void releaseKeptLibrary(const char *path)
{
    // This lookup adds a reference of its own, hence two calls of dlclose: one for the lookup and
    // one for the reference the registry kept. Everything made by the library's code must be gone
    // before this runs.
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    dlclose(handle);
    dlclose(handle);
}

// The journal lines of one broadcast: every receiver, in byte order of names.
Lines broadcast(int event, const std::string &about, const Lines &receivers)
{
    // For example, event 1 about "zr.core" with that module as sole receiver gives "zr.core event
    // 1 zr.core". The receivers are not sorted here, so callers must list them in byte order.
    Lines lines;
    for (const std::string &receiver : receivers)
        lines.push_back(receiver + " event " + std::to_string(event) + " " + about);
    return lines;
}

// Lets an expected journal mix single lines with whole broadcasts; the parts keep the order in
// which they are written.
Lines join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Qt's warning lines while it lives.
class WarningCapture
{
public:
    // Qt takes a plain function as handler, so the lines are kept in a static member, and two
    // captures must not overlap. The handler replaced here is put back by the destructor.
    WarningCapture() { m_previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture()
    {
        qInstallMessageHandler(m_previous);
        // The lines are static and would otherwise show up in the next capture.
        s_lines.clear();
    }
    const Lines &lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Other message types are dropped, so tests can count warnings without debug output
        // disturbing the number. Nothing is passed on to the previous handler.
        if (type == QtWarningMsg)
            s_lines.push_back(text.toStdString());
    }

    static inline Lines s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The library's destroy function logs first and the module's destructor after it, which shows that
// the module was freed through its own library. An empty name leaves lines that start with a
// space, as in " deleted".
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
        // Taking the journal also empties it, so each later take shows just what happened since
        // the one before.
        ZRFixtureJournal::take();
    }

    void TearDown() override
    {
        // Unregistering with freeing has to come before unInit, which on its own deletes the
        // modules but leaves their libraries mapped for the tests that follow.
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
    // The module is initialised before it is announced, and it is among the receivers of its own
    // announcement.
    EXPECT_EQ(ZRFixtureJournal::take(), join({{"zr.core onInit"}, broadcast(1, "zr.core", {"zr.core"})}));

    ASSERT_TRUE(CZRPluginCenter::loadPluginByName("zrfx_basebiz"));
    // Receivers come in name order, not in order of registration: zr.basebiz is told before
    // zr.core, which was loaded earlier.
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
    // The mirror image of login: modules go in reverse order of registration, and each broadcast
    // comes before the module's own onLogout, where at login it came after onLogin.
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
    // A module still receives the event about its own removal, but those already removed do not,
    // so the receivers shrink from three to two to one. The service is deleted before its module
    // is freed because zr.basebiz drops its factory earlier than zr.bizdata does.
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
    // Fails if even one reference to a library was not given back on the way.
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
    // The expected journal tells how far each load got. It is empty where no module was made, and
    // for the module without a name it holds the two lines of its release.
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
            // A refused library must not stay mapped.
            EXPECT_FALSE(isLoaded(c.path));
        }
    }
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.nodestroy"), nullptr);
    EXPECT_FALSE(CZRPluginCenter::loadPluginByName("zrfx_absent"));
}

TEST_F(PluginRegistryTest, RefusesALibraryWhoseEntryPointsBelongToALibraryItLinks)
{
    // The platform's lookup through the borrower's handle reaches the lender's entry point.
    void *borrower = dlopen(ZRFX_BORROWER_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(borrower, nullptr);
    // dlsym on a handle also searches the libraries that one depends on. Finding the symbol
    // therefore does not prove that the borrower defines it, which is why the registry has to
    // check where it comes from.
    EXPECT_NE(dlsym(borrower, "createZRPluginModule"), nullptr);
    // Needed for the checks below: an open handle would keep both the borrower and the lender
    // mapped.
    dlclose(borrower);

    WarningCapture warnings;
    EXPECT_FALSE(CZRPluginCenter::loadPlugin(ZRFX_BORROWER_PATH));
    EXPECT_EQ(ZRFixtureJournal::take(), Lines{}) << "the lender's module is never made";
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.lender"), nullptr);
    EXPECT_FALSE(isLoaded(ZRFX_BORROWER_PATH));
    // The lender was mapped only as a dependency, so it has to go together with the borrower.
    EXPECT_FALSE(isLoaded(ZRFX_LENDER_PATH));
    ASSERT_EQ(warnings.lines().size(), 1u);
    const std::string &line = warnings.lines().front();
    EXPECT_NE(line.find(std::string("module library refused: ") + ZRFX_BORROWER_PATH), std::string::npos) << line;
    EXPECT_NE(line.find("no createZRPluginModule of its own"), std::string::npos) << line;
    EXPECT_NE(line.find("libzrfx_lender.so"), std::string::npos) << line;

    // The lender itself is the module it always was.
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_LENDER_PATH));
    EXPECT_NE(CZRPluginCenter::getPluginModule("zr.lender"), nullptr);
    // The capture is still the same one, so an unchanged count means that the successful load gave
    // no warning.
    EXPECT_EQ(warnings.lines().size(), 1u);
}

TEST_F(PluginRegistryTest, LoadingTheSameModuleTwiceKeepsTheFirst)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    std::shared_ptr<IZRPluginModule> first = CZRPluginCenter::getPluginModule("zr.core");
    ASSERT_NE(first, nullptr);
    ZRFixtureJournal::take();

    // The same library again (by name and by path), and another library of the same name.
    EXPECT_TRUE(CZRPluginCenter::loadPluginByName("zrfx_core"));
    // True although the new object is thrown away: the result says that a module of that name is
    // registered, not that this call added it.
    EXPECT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    EXPECT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_TWIN_PATH));
    // Each of the three attempts made a module in order to learn its name, then freed it. There is
    // no onInit line, so a duplicate is never started.
    EXPECT_EQ(ZRFixtureJournal::take(), join({freed("zr.core"), freed("zr.core"), freed("zr.core")}));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), first);
    EXPECT_FALSE(isLoaded(ZRFX_CORE_TWIN_PATH));

    // The extra references were given back: one unload unmaps the library.
    EXPECT_EQ(first.use_count(), 2);
    // Has to go before the unload, since the registry keeps the library of a module that is still
    // held elsewhere.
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
    // Leaves the factory's cache as the only owner, so that the unload below decides when the
    // service dies.
    service.reset();
    ZRFixtureJournal::take();

    ASSERT_TRUE(CZRPluginCenter::unloadPlugin("zr.bizdata"));
    // Here the service goes after the module, because the factory outlived onDestroy and was
    // dropped by the registry. Its destructor is library code, so this still has to happen before
    // the library is unmapped.
    EXPECT_EQ(ZRFixtureJournal::take(), join({broadcast(2, "zr.bizdata", {"zr.bizdata"}), {"zr.bizdata onDestroy"},
                                              freed("zr.bizdata"), {"zr.bizdata service deleted"}}));
    EXPECT_FALSE(isLoaded(ZRFX_BIZDATA_PATH));
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);

    // Without freeing, the library and what it registered stay.
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_BIZDATA_PATH));
    // Passing false removes the module from the registry without releasing its library, so the
    // factory it left behind can still run.
    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.bizdata", false));
    EXPECT_NE(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);
    EXPECT_TRUE(isLoaded(ZRFX_BIZDATA_PATH));
    // The order matters: unInit destroys the factory and its cached instance, whose code is in the
    // library. Releasing the library first would leave that code unmapped when they are destroyed.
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
    // The module is told of its removal as usual, but no lines of its release follow, as the
    // holder still owns it.
    EXPECT_EQ(ZRFixtureJournal::take(), join({broadcast(2, "zr.core", {"zr.core"}), {"zr.core onDestroy"}}));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), nullptr);
    // Unmapping now would take away the code that the holder's last release must run.
    ASSERT_TRUE(isLoaded(ZRFX_CORE_PATH));

    // The late holder still frees the module through its library's code.
    holder.reset();
    EXPECT_EQ(ZRFixtureJournal::take(), freed("zr.core"));
    // Only after the module is gone; the registry does not come back to release this library
    // itself.
    releaseKeptLibrary(ZRFX_CORE_PATH);
}

TEST_F(PluginRegistryTest, UnInitDeletesRegisteredModulesWithoutTellingThem)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    ZRFixtureJournal::take();

    CZRPluginCenter::unInit();
    // Just the two lines of the release: no removal event and no onDestroy, unlike
    // unregisterAllModules.
    EXPECT_EQ(ZRFixtureJournal::take(), freed("zr.core"));
    EXPECT_TRUE(isLoaded(ZRFX_CORE_PATH));
    // Gives back the reference unInit left, so that the check after the refused load below starts
    // from an unmapped library.
    releaseKeptLibrary(ZRFX_CORE_PATH);

    // Absent again: inert until the next init, which starts empty.
    EXPECT_FALSE(CZRPluginCenter::loadPlugin(ZRFX_CORE_PATH));
    EXPECT_FALSE(isLoaded(ZRFX_CORE_PATH));
    EXPECT_FALSE(CZRPluginCenter::unregisterModule("zr.core", true));
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), nullptr);
    // Without a registry this does nothing, and the empty journal confirms that no module was
    // reached.
    CZRPluginCenter::notifyLogin();
    EXPECT_TRUE(ZRFixtureJournal::take().empty());
    ASSERT_TRUE(CZRPluginCenter::init());
    EXPECT_EQ(CZRPluginCenter::getPluginModule("zr.core"), nullptr);
}

std::shared_ptr<ZRDeferredModule> deferred(const std::string &name, const char *path)
{
    return std::make_shared<ZRDeferredModule>(name, path,
                                              std::vector<std::string>{IZRPluginInterfaceFactory::keyOf<IZRFixtureService>()});
}

TEST_F(PluginRegistryTest, ADeferredModuleLoadsItsLibraryAtTheFirstRequestForItsInterface)
{
    ASSERT_TRUE(CZRPluginCenter::registerModule(deferred("zr.basebiz", ZRFX_BASEBIZ_PATH)));
    // Login happens while the library is still closed. The module must learn of it later, when it
    // is first loaded.
    CZRPluginCenter::notifyLogin();
    EXPECT_FALSE(isLoaded(ZRFX_BASEBIZ_PATH));
    EXPECT_EQ(ZRFixtureJournal::take(), Lines{});

    // Another thread gets nothing and loads nothing.
    std::shared_ptr<IZRFixtureService> fromWorker;
    // The worker is not the registry's thread, and a request from it must not be what starts the
    // module.
    std::thread([&fromWorker] { fromWorker = CZRPluginCenter::createInterface<IZRFixtureService>(); }).join();
    EXPECT_EQ(fromWorker, nullptr);
    EXPECT_FALSE(isLoaded(ZRFX_BASEBIZ_PATH));

    // The first request starts the module as a logged-in user's, and gets the module's own object.
    std::shared_ptr<IZRFixtureService> service = CZRPluginCenter::createInterface<IZRFixtureService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->origin(), "zr.basebiz");
    // The missed login is made up right after onInit. No event lines appear, because the
    // broadcasts for registration and login went out earlier, when this module could not yet
    // receive them. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(ZRFixtureJournal::take(), (Lines{"zr.basebiz onInit", "zr.basebiz onLogin"}));
    EXPECT_TRUE(isLoaded(ZRFX_BASEBIZ_PATH));
    // The same object again, and the empty journal after it shows that the module was not started
    // a second time.
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), service);
    EXPECT_EQ(ZRFixtureJournal::take(), Lines{});

    // From then on calls and events reach the module.
    CZRPluginCenter::notifyLogout();
    EXPECT_EQ(ZRFixtureJournal::take(), join({broadcast(4, "zr.basebiz", {"zr.basebiz"}), {"zr.basebiz onLogout"}}));
    // Without this the service would survive the unregistering, and its deletion would be missing
    // from the journal below.
    service.reset();
    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.basebiz", true));
    EXPECT_EQ(ZRFixtureJournal::take(), join({broadcast(2, "zr.basebiz", {"zr.basebiz"}), {"zr.basebiz onDestroy"},
                                              {"zr.basebiz service deleted"}, freed("zr.basebiz")}));
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);
    // A loaded library stays, as the host keeps every module library.
    EXPECT_TRUE(isLoaded(ZRFX_BASEBIZ_PATH));
    // The module and its service have been freed by now, so nothing needs the library's code any
    // longer.
    releaseKeptLibrary(ZRFX_BASEBIZ_PATH);
}

TEST_F(PluginRegistryTest, ADeferredModuleThatCannotLoadIsTriedOnceAndLeavesItsInterfacesAbsent)
{
    struct Case
    {
        const char *name;
        const char *path;
        const char *warning;
        Lines journal;
    };
    // Three ways to fail: no such file, a library whose entry points belong to another one, and a
    // valid library that holds a different module. Only the last gets as far as making a module,
    // so only it has journal lines.
    const Case cases[] = {
        {"zr.absent", ZR_TEST_SOURCE_DIR "/no-such-library.so", "zr.absent not loaded on first use", {}},
        {"zr.lender", ZRFX_BORROWER_PATH, "no createZRPluginModule of its own", {}},
        // The library of another module: its module is made, found foreign and freed.
        {"zr.other", ZRFX_BASEBIZ_PATH, "is the library of zr.basebiz, not of zr.other", freed("zr.basebiz")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the first warning read below belongs to the case at hand.
        WarningCapture warnings;
        ASSERT_TRUE(CZRPluginCenter::registerModule(deferred(c.name, c.path)));
        EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);
        // Asked twice on purpose: a second attempt at loading would add warnings, or in the last
        // case free another module in the journal.
        EXPECT_EQ(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr);
        ASSERT_FALSE(warnings.lines().empty());
        EXPECT_NE(warnings.lines().front().find(c.warning), std::string::npos) << warnings.lines().front();
        // One failed attempt may give up to two warnings, so the limit is two and not one.
        EXPECT_LE(warnings.lines().size(), 2u) << "one attempt";
        EXPECT_EQ(ZRFixtureJournal::take(), c.journal);
        EXPECT_FALSE(isLoaded(c.path));
        // The cases all use the same interface key, so this one must be removed before the next
        // registers.
        ASSERT_TRUE(CZRPluginCenter::unregisterModule(c.name, true));
        // Discards whatever the unregistering wrote, so the next case compares only its own lines.
        ZRFixtureJournal::take();
    }
}

TEST_F(PluginRegistryTest, ADeferredModuleLeavesAnInterfaceAnotherModuleServesAlone)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZRFX_BIZDATA_PATH));
    // Registration succeeds although the interface key is already taken. The load of zr.bizdata
    // has to come first, as the earlier holder of a key keeps it.
    ASSERT_TRUE(CZRPluginCenter::registerModule(deferred("zr.basebiz", ZRFX_BASEBIZ_PATH)));
    std::shared_ptr<IZRFixtureService> service = CZRPluginCenter::createInterface<IZRFixtureService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->origin(), "zr.bizdata");
    // Dropped while the library is still mapped; TearDown unloads it later, and the object's code
    // is in there.
    service.reset();
    // The removed module listed this interface as its own but never held the key, so removing it
    // must not take the factory of zr.bizdata away.
    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.basebiz", true));
    EXPECT_NE(CZRPluginCenter::createInterface<IZRFixtureService>(), nullptr) << "the other module's factory stays";
    // The request was answered by zr.bizdata, so nothing ever caused the deferred library to be
    // opened.
    EXPECT_FALSE(isLoaded(ZRFX_BASEBIZ_PATH));
}
