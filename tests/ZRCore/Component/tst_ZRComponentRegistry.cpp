/*
 * Exercises the process-wide component registry through small fake modules and factories. A test
 * registers a type's metadata together with a factory that the registry takes over, then looks the
 * metadata up, lists it by category or asks for a module. The fake factory stamps its name into
 * the modules it makes, so a test can tell which factory answered. Since the registry outlives
 * each test, the fixture checks that it is empty beforehand and clears it afterwards.
 */
#include "ZRCore/Component/TplZRComponentModuleFactory.h"
#include "ZRCore/Component/ZRComponentRegistry.h"
#include "common/ZRTestLogCapture.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The stored code is the sole state: what followCode() puts in, currentCode() gives back, which
// lets it serve as a label.
class FakeModule : public IZRComponentModule
{
public:
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }
    void onAttached() override {}
    void onDetached() override {}
    void onShown() override {}
    void onHidden() override {}
    QJsonObject saveState() override { return {}; }
    void restoreState(const QJsonObject &) override {}
    void followCode(const QString &code) override { m_code = code; }
    QString currentCode() override { return m_code; }
    void clearSelection() override {}
    bool wantsCodeEditor() const override { return false; }
    bool wantsStretch() override { return true; }

private:
    QString m_code;
};

// Marks each module it makes with its own name, and tells when it is gone.
class NamedFactory : public IZRComponentModuleFactory
{
public:
    NamedFactory(QString name, bool *destroyed = nullptr) : m_name(std::move(name)), m_destroyed(destroyed) {}
    // The flag is written whenever the registry lets go of the factory, so the bool must live at
    // least that long; TearDown() runs after a test's locals are gone.
    ~NamedFactory() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    std::unique_ptr<IZRComponentModule> create() override
    {
        auto module = std::make_unique<FakeModule>();
        module->followCode(m_name);
        return module;
    }

private:
    QString m_name;
    bool *m_destroyed;
};

// For example, meta("quote.tick") gives type "quote.tick", display name "quote.tick name" and
// category "quote".
ZRComponentMeta meta(const QString &type, const QString &category = QStringLiteral("quote"))
{
    return {type, type + QStringLiteral(" name"), category};
}

// Keeps the order of the list, so comparing the result checks registration order as well as
// membership.
QStringList typesOf(const QList<ZRComponentMeta> &metas)
{
    QStringList types;
    for (const ZRComponentMeta &m : metas)
        types.append(m.type);
    return types;
}

// The registry is process-wide: every test leaves it empty.
class ZRComponentRegistryTest : public ::testing::Test
{
protected:
    ZRComponentRegistry &registry = ZRComponentRegistry::instance();

    // An empty category lists all types. A failed assertion here skips the test body, so leftovers
    // cannot distort its results.
    void SetUp() override { ASSERT_TRUE(registry.all(QString()).isEmpty()); }
    void TearDown() override
    {
        // Removes type by type, because unregisterCategory() with an empty category removes
        // nothing.
        for (const ZRComponentMeta &m : registry.all(QString()))
            registry.unregisterComponent(m.type);
    }

    void add(const QString &type, const QString &category = QStringLiteral("quote"))
    {
        // A failed assertion returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(registry.registerComponent(meta(type, category), std::make_unique<NamedFactory>(type)));
    }
};

} // namespace

TEST_F(ZRComponentRegistryTest, RegisteringATypeAgainReplacesItInPlace)
{
    bool firstFactoryGone = false;
    EXPECT_TRUE(registry.registerComponent(meta("quote.chart"),
                                           std::make_unique<NamedFactory>("first", &firstFactoryGone)));
    // A second type makes the position visible: removing and appending "quote.chart" would list it
    // after "quote.tick".
    add("quote.tick");
    EXPECT_TRUE(registry.registerComponent({"quote.chart", "Chart", "charts"}, std::make_unique<NamedFactory>("second")));

    EXPECT_TRUE(firstFactoryGone);
    EXPECT_EQ(typesOf(registry.all(QString())), (QStringList{"quote.chart", "quote.tick"}));
    const ZRComponentMeta *chart = registry.meta("quote.chart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->displayName, "Chart");
    EXPECT_EQ(chart->category, "charts");
    const std::unique_ptr<IZRComponentModule> module = registry.create("quote.chart");
    ASSERT_TRUE(module);
    // The label shows that the new factory is in use, not just the new metadata.
    EXPECT_EQ(module->currentCode(), "second");
}

TEST_F(ZRComponentRegistryTest, NullFactoryIsRefused)
{
    EXPECT_FALSE(registry.registerComponent(meta("quote.chart"), nullptr));
    EXPECT_EQ(registry.meta("quote.chart"), nullptr);
    EXPECT_TRUE(registry.all(QString()).isEmpty());
}

TEST_F(ZRComponentRegistryTest, CategoryListsAndRemovalMatchExactly)
{
    // Seven types of one category, registered between a "news" and a "quotes" entry, make nine.
    // "quotes" begins with "quote", so matching by prefix would wrongly take it in.
    const QStringList quote{"quote.chart", "quote.orderbook", "quote.tick", "quote.brief",
                            "quote.watchlist", "quote.broker_queue", "quote.detail"};
    add("news.feed", "news");
    for (const QString &type : quote)
        add(type);
    add("quotes.other", "quotes");

    EXPECT_EQ(typesOf(registry.all(QString())), QStringList{"news.feed"} + quote + QStringList{"quotes.other"});
    EXPECT_EQ(typesOf(registry.all("quote")), quote);
    EXPECT_TRUE(registry.all("Quote").isEmpty());

    // Empty means everything to all() but nothing here, so the count stays at nine.
    EXPECT_EQ(registry.unregisterCategory(QString()), 0);
    EXPECT_EQ(registry.all(QString()).size(), 9);
    EXPECT_EQ(registry.unregisterCategory("Quote"), 0);
    EXPECT_EQ(registry.unregisterCategory("quote"), 7);
    EXPECT_TRUE(registry.all("quote").isEmpty());
    EXPECT_EQ(typesOf(registry.all(QString())), (QStringList{"news.feed", "quotes.other"}));
}

TEST_F(ZRComponentRegistryTest, UnregisterComponentKeepsTheOthersInOrder)
{
    add("quote.chart");
    add("quote.tick");
    add("quote.brief");
    EXPECT_TRUE(registry.unregisterComponent("quote.tick"));
    // The type is already gone, so a repeated removal reports false.
    EXPECT_FALSE(registry.unregisterComponent("quote.tick"));
    EXPECT_FALSE(registry.unregisterComponent("Quote.Chart"));
    EXPECT_EQ(typesOf(registry.all(QString())), (QStringList{"quote.chart", "quote.brief"}));
}

TEST_F(ZRComponentRegistryTest, LookupsAreCaseSensitive)
{
    add("quote.chart");
    EXPECT_NE(registry.meta("quote.chart"), nullptr);
    EXPECT_EQ(registry.meta("QUOTE.CHART"), nullptr);
    ZRTestLogCapture log;
    EXPECT_FALSE(registry.create("Quote.Chart"));
}

TEST_F(ZRComponentRegistryTest, CreatingAnUnknownTypeWarnsOnce)
{
    ZRTestLogCapture log;
    EXPECT_FALSE(registry.create("quote.none"));
    const auto records = log.records();
    // Stops the test unless there is exactly one record, as records[0] is read below.
    ASSERT_EQ(records.size(), 1u) << log.dump();
    EXPECT_EQ(records[0].level, zr::kZRLogWarning);
    EXPECT_EQ(records[0].category, zr::EnZRLogCategory::Core);
    // Searches for a part of the text, leaving whatever precedes it unchecked.
    EXPECT_NE(records[0].text.find("] [component] create: unknown type 'quote.none'"), std::string::npos)
        << records[0].text;
}

TEST_F(ZRComponentRegistryTest, TemplateFactoryMakesANewModuleEachTime)
{
    ASSERT_TRUE(registry.registerComponent(meta("quote.brief"), std::make_unique<TplZRComponentModuleFactory<FakeModule>>()));
    const std::unique_ptr<IZRComponentModule> a = registry.create("quote.brief");
    // Both modules stay alive together, so differing addresses prove separate objects; a freed
    // one's address could be reused.
    const std::unique_ptr<IZRComponentModule> b = registry.create("quote.brief");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(dynamic_cast<FakeModule *>(a.get()), nullptr);
}
