// Cross-module interfaces created from factories registered under the
// interface's type name.
#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactory.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The interfaces are empty because only their types matter here: factories are looked up by type
// name, so each distinct type gives a distinct key.
class IZRTestQuote : public IZRPluginInterface
{
};

class IZRTestWatchList : public IZRPluginInterface
{
};

class IZRTestSharedCache : public IZRPluginInterface
{
};

// Atomic because the objects may be built on a worker thread as well as on the test's own.
std::atomic<int> g_quoteInstances{0};

// Counts its constructions, which shows whether an instance was made even when the caller received
// null. Answering false to isThreadSafe confines it to the registry's thread.
class TestQuoteImpl : public IZRTestQuote
{
public:
    TestQuoteImpl() { ++g_quoteInstances; }
    bool isThreadSafe() const override { return false; }
};

class TestWatchListImpl : public IZRTestWatchList
{
public:
    bool isThreadSafe() const override { return false; }
};

class TestSharedCacheImpl : public IZRTestSharedCache
{
public:
    bool isThreadSafe() const override { return true; }
};

// Registered under one interface's key but making an object of another.
class MismatchedFactory : public IZRPluginInterfaceFactory
{
public:
    // The key promises a watch list while create delivers a quote. Registration cannot see this;
    // it shows only once an object is requested.
    std::string name() const override { return keyOf<IZRTestWatchList>(); }
    std::shared_ptr<IZRPluginInterface> create() override { return std::make_shared<TestQuoteImpl>(); }
};

// Requests the interface from a thread that is not the caller's. The join makes the worker's write
// to result visible before it is returned, and keeps the captured reference valid.
template<typename Interface>
std::shared_ptr<Interface> createOnWorker()
{
    std::shared_ptr<Interface> result;
    std::thread([&result] { result = CZRPluginCenter::createInterface<Interface>(); }).join();
    return result;
}

class InterfaceFactoriesTest : public ::testing::Test
{
protected:
    // Leaves the registry absent on purpose: each test chooses whether init or the first
    // registration creates it, and on which thread.
    void SetUp() override
    {
        CZRPluginCenter::unInit();
        g_quoteInstances = 0;
    }
    void TearDown() override { CZRPluginCenter::unInit(); }
};

} // namespace

TEST_F(InterfaceFactoriesTest, KeysAreTheInterfaceTypeNames)
{
    using QuoteFactory = TplZRPluginInterfaceFactoryUnique<TestQuoteImpl, IZRTestQuote>;
    EXPECT_EQ(QuoteFactory().name(), typeid(IZRTestQuote).name());

    // Before init: registering creates the registry.
    ASSERT_TRUE(CZRPluginCenter::registerInterfaceFactory(std::make_shared<QuoteFactory>(), false));
    EXPECT_NE(CZRPluginCenter::createInterface<IZRTestQuote>(), nullptr);
    // The lookup goes by the key of the requested type. The implementation class has a key of its
    // own with no factory, even though the object behind IZRTestQuote is of that class.
    EXPECT_EQ(CZRPluginCenter::createInterface<TestQuoteImpl>(), nullptr);

    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestWatchList>(), nullptr);
    ASSERT_TRUE(CZRPluginCenter::registerInterfaceFactory(std::make_shared<MismatchedFactory>(), false));
    // A factory is found this time, but its object is not an IZRTestWatchList, so the caller gets
    // null instead of a wrongly typed pointer.
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestWatchList>(), nullptr);

    CZRPluginCenter::unregisterInterfaceFactory(typeid(IZRTestQuote).name());
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestQuote>(), nullptr);
    // Null is refused even when replacing is allowed.
    EXPECT_FALSE(CZRPluginCenter::registerInterfaceFactory(nullptr, true));
}

TEST_F(InterfaceFactoriesTest, UniqueFactoriesShareOnePlainFactoriesMakeNew)
{
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<TestQuoteImpl, IZRTestQuote>>(), false);
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactory<TestWatchListImpl, IZRTestWatchList>>(), false);

    const auto quote = CZRPluginCenter::createInterface<IZRTestQuote>();
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestQuote>(), quote);
    const auto list = CZRPluginCenter::createInterface<IZRTestWatchList>();
    ASSERT_NE(list, nullptr);
    // The first list is still held, so its address cannot be reused and the inequality really
    // means a second object.
    EXPECT_NE(CZRPluginCenter::createInterface<IZRTestWatchList>(), list);

    // The cached instance outlives its factory while callers hold it.
    CZRPluginCenter::unInit();
    // The factory's cached reference went with the registry, leaving the test as the only owner.
    EXPECT_EQ(quote.use_count(), 1);
}

TEST_F(InterfaceFactoriesTest, ATakenKeyIsReplacedOnlyWhenAsked)
{
    using QuoteFactory = TplZRPluginInterfaceFactoryUnique<TestQuoteImpl, IZRTestQuote>;
    ASSERT_TRUE(CZRPluginCenter::registerInterfaceFactory(std::make_shared<QuoteFactory>(), false));
    const auto first = CZRPluginCenter::createInterface<IZRTestQuote>();

    // A refused registration must leave the old factory in place together with its cached
    // instance, which the next line checks by identity.
    EXPECT_FALSE(CZRPluginCenter::registerInterfaceFactory(std::make_shared<QuoteFactory>(), false));
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestQuote>(), first);
    EXPECT_TRUE(CZRPluginCenter::registerInterfaceFactory(std::make_shared<QuoteFactory>(), true));
    // The replacement has a cache of its own and so builds a new object. Holding the first one
    // keeps the two addresses distinct.
    EXPECT_NE(CZRPluginCenter::createInterface<IZRTestQuote>(), first);
}

TEST_F(InterfaceFactoriesTest, OtherThreadsGetOnlyThreadSafeObjects)
{
    ASSERT_TRUE(CZRPluginCenter::init()); // this thread is the registry's
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<TestQuoteImpl, IZRTestQuote>>(), false);
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactory<TestSharedCacheImpl, IZRTestSharedCache>>(), false);

    // Thread safety is asked of the object, so the object has to be made before the worker can be
    // refused it.
    EXPECT_EQ(createOnWorker<IZRTestQuote>(), nullptr);
    EXPECT_EQ(g_quoteInstances, 1); // created and cached all the same
    EXPECT_NE(createOnWorker<IZRTestSharedCache>(), nullptr);
    // Null for a different reason: no factory was registered under this key.
    EXPECT_EQ(createOnWorker<IZRTestWatchList>(), nullptr);

    EXPECT_NE(CZRPluginCenter::createInterface<IZRTestQuote>(), nullptr);
    // The owning thread received the instance cached during the worker's refused request; a second
    // construction would make this 2.
    EXPECT_EQ(g_quoteInstances, 1);
}

TEST_F(InterfaceFactoriesTest, TheThreadThatCreatesTheRegistryByRegisteringOwnsIt)
{
    // With no init before it, this registration creates the registry, and the worker becomes its
    // thread although it ends at once.
    std::thread([] {
        CZRPluginCenter::registerInterfaceFactory(
            std::make_shared<TplZRPluginInterfaceFactoryUnique<TestQuoteImpl, IZRTestQuote>>(), false);
    }).join();
    // The test's main thread is now the foreign one, so it is refused an object that is not
    // thread-safe.
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestQuote>(), nullptr);
    EXPECT_EQ(g_quoteInstances, 1);
}

TEST_F(InterfaceFactoriesTest, UnregisterAllDropsEveryFactory)
{
    ASSERT_TRUE(CZRPluginCenter::init());
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactory<TestWatchListImpl, IZRTestWatchList>>(), false);
    // No module was ever registered here, so this covers factories that were registered directly
    // and belong to no module.
    CZRPluginCenter::unregisterAllModules(true);
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRTestWatchList>(), nullptr);
}
