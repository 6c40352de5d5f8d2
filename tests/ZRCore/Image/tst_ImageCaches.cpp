// Cache keys, variant picking and the two memory caches.
#include "ZRCore/Image/ZRImageEncodedCache.h"
#include "ZRCore/Image/ZRImageKey.h"
#include "ZRCore/Image/ZRImageLruIndex.h"
#include "ZRCore/Image/ZRImageMemoryCache.h"
#include "ZRCore/Image/ZRImageVariantMatch.h"

#include <gtest/gtest.h>

using namespace zr_image;

namespace {

ZRImageHandle pixels(int width, int height)
{
    auto p = std::make_shared<ZRImagePixels>();
    p->width = width;
    p->height = height;
    p->bytesPerLine = width * 4;
    p->data.assign(size_t(width) * size_t(height) * 4, 0x7f);
    return p;
}

} // namespace

TEST(ImageKey, NormalisesSources)
{
    const struct
    {
        const char *source;
        const char *normalised;
    } cases[] = {
        {"  HTTPS://CDN.Example.COM/Path/A.PNG?Size=Big#frag \t", "https://cdn.example.com/Path/A.PNG?Size=Big"},
        {"HTTP://Host.COM", "http://host.com"},
        {"HTTP://Host.COM?Q=A", "http://host.com?Q=A"},
        {"QRC:/Images/Avatar.png", "qrc:/Images/Avatar.png"},
        {"File:///Home/A.png", "file:///Home/A.png"},
        {"C:\\Users\\\\Me\\A.png", "C:/Users/Me/A.png"},
        {"//srv//share\\img.png", "/srv/share/img.png"},
        {"#only-a-fragment", ""},
        {"   ", ""},
        {"a:b", "a:b"},
        {"Ab+1.-:x", "ab+1.-:x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizeSource(c.source), c.normalised) << c.source;
}

TEST(ImageKey, KeyIsEnvironmentBarNormalisedSource)
{
    EXPECT_EQ(makeKey("prd", " HTTP://A.COM/X#y"), "prd|http://a.com/X");
    EXPECT_EQ(makeKey("", "/a//b"), "|/a/b");
}

TEST(ImageVariant, PicksWithinTolerances)
{
    const VariantMatch match;
    const struct
    {
        std::vector<std::pair<int32_t, int32_t>> stored;
        int w, h;
        int expected;
    } cases[] = {
        {{{100, 100}}, 90, 90, 0},     // scale 1.11
        {{{100, 100}}, 120, 120, 0},   // scale 0.83
        {{{100, 100}}, 130, 130, -1},  // scale 0.77
        {{{100, 100}}, 100, 50, -1},   // aspect differs
        {{{150, 150}, {120, 120}}, 100, 100, 1}, // smallest at least as large
        {{{200, 200}}, 100, 100, -1},  // scale 2.0
        {{{85, 85}, {90, 90}}, 100, 100, 1}, // largest below
        {{{100, 100}, {100, 100}}, 100, 100, 0}, // the earlier one on a tie
        {{{100, 100}}, 0, 100, -1},    // no wanted size never hits
        {{{0, 100}, {100, 100}}, 100, 100, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pickVariant(c.stored, c.w, c.h, match), c.expected) << c.w << "x" << c.h;
}

TEST(ImageLruIndex, ThirdInsertionOverBudgetEvictsOldestOnly)
{
    LruIndex index(1000);
    index.touch("a", 400);
    index.touch("b", 400);
    EXPECT_TRUE(index.evict(0.8).empty());
    index.touch("c", 400);
    EXPECT_EQ(index.evict(0.8), std::vector<std::string>{"a"});
    EXPECT_EQ(index.total(), 800);
}

TEST(ImageLruIndex, UseOrderDecidesEvictionAndBudgetZeroIsUnlimited)
{
    LruIndex index(1000);
    index.touch("a", 400);
    index.touch("b", 400);
    EXPECT_TRUE(index.markUsed("a"));
    EXPECT_FALSE(index.markUsed("absent"));
    index.touch("c", 700);
    EXPECT_EQ(index.evict(0.8), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(index.total(), 700);

    LruIndex unlimited(-5);
    EXPECT_EQ(unlimited.budget(), 0);
    unlimited.touch("a", 1 << 30);
    unlimited.touch("n", -7);
    EXPECT_TRUE(unlimited.evict(0.8).empty());
    EXPECT_EQ(unlimited.total(), 1 << 30);
    unlimited.clear();
    EXPECT_EQ(unlimited.total(), 0);
}

TEST(ImageMemoryCache, TrimsToEightyPercentLeastRecentlyUsedFirst)
{
    // 10x10 RGBA = 400 bytes a variant.
    MemoryCache cache(1000);
    cache.insert("k1", pixels(10, 10), 4);
    cache.insert("k2", pixels(10, 10), 4);
    ASSERT_TRUE(cache.lookup("k1", 10, 10, VariantMatch{}, nullptr, nullptr)); // k1 now newer than k2
    cache.insert("k3", pixels(10, 10), 4);
    EXPECT_EQ(cache.totalBytes(), 800);
    EXPECT_TRUE(cache.lookup("k1", 10, 10, VariantMatch{}, nullptr, nullptr));
    EXPECT_FALSE(cache.lookup("k2", 10, 10, VariantMatch{}, nullptr, nullptr));
    EXPECT_TRUE(cache.variantsOf("k2").empty());
    EXPECT_TRUE(cache.lookup("k3", 10, 10, VariantMatch{}, nullptr, nullptr));
}

TEST(ImageMemoryCache, SameVariantTwiceIsStoredOnceAndReplaced)
{
    MemoryCache cache(0);
    const ZRImageHandle first = pixels(20, 10);
    const ZRImageHandle second = pixels(20, 10);
    cache.insert("k", first, 4);
    cache.insert("k", second, 3);
    EXPECT_EQ(cache.totalBytes(), 800);
    EXPECT_EQ(cache.variantsOf("k"), std::vector<std::string>{std::string("k\x1f") + "20x10"});

    ZRImageHandle hit;
    uint8_t origin = 0;
    ASSERT_TRUE(cache.lookup("k", 20, 10, VariantMatch{}, &hit, &origin));
    EXPECT_EQ(hit, second); // shared, not copied
    EXPECT_EQ(origin, 3);
}

TEST(ImageMemoryCache, KeepsSeveralSizesAndIgnoresUnusablePixels)
{
    MemoryCache cache(0);
    cache.insert("k", pixels(150, 150), 4);
    cache.insert("k", pixels(120, 120), 4);
    cache.insert("", pixels(10, 10), 4);
    cache.insert("k", nullptr, 4);
    cache.insert("k", std::make_shared<ZRImagePixels>(), 4);
    EXPECT_EQ(cache.variantsOf("k").size(), 2u);

    ZRImageHandle hit;
    ASSERT_TRUE(cache.lookup("k", 100, 100, VariantMatch{}, &hit, nullptr));
    EXPECT_EQ(hit->width, 120);
    cache.clear();
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_FALSE(cache.lookup("k", 100, 100, VariantMatch{}, &hit, nullptr));
}

TEST(ImageEncodedCache, StoresReplacesAndTrims)
{
    EncodedCache cache(1000);
    cache.put("empty", "");
    cache.put("", "bytes");
    EXPECT_FALSE(cache.get("empty", nullptr));
    EXPECT_EQ(cache.totalBytes(), 0);

    cache.put("a", std::string(400, 'a'));
    cache.put("b", std::string(400, 'b'));
    cache.put("a", std::string(300, 'A'));
    EXPECT_EQ(cache.totalBytes(), 700);
    std::string bytes;
    ASSERT_TRUE(cache.get("b", &bytes)); // b newer than a
    EXPECT_EQ(bytes, std::string(400, 'b'));
    cache.put("c", std::string(400, 'c')); // 1100 > 1000: down to 800
    EXPECT_FALSE(cache.get("a", nullptr));
    EXPECT_TRUE(cache.get("b", nullptr));
    EXPECT_TRUE(cache.get("c", nullptr));
    EXPECT_EQ(cache.totalBytes(), 800);
}
