/*
 * Checks the property bag carried by a tracked event, the names of the built-in events and the
 * consent state at start. Values go into the bag through typed setters or as a ready-made value
 * and are read back by name, which shows what a second write, a copy and a move leave behind. Only
 * the consent test needs the configuration, so it opens and closes it itself.
 */
#include "ZRCore/Analytics/ZRTrackEvent.h"
#include "ZRCore/Analytics/ZRTrackProperties.h"
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Config/IZRConfig.h"

#include <gtest/gtest.h>

TEST(TrackProperties, OneTypedValuePerName)
{
    ZRTrackProperties props;
    EXPECT_TRUE(props.empty());
    // The second write replaces the whole value, not just its type: after 42 and then "text" there
    // is one entry, and its intValue is 0 again.
    props.setInt("n", 42);
    props.setString("n", "text");
    ASSERT_EQ(props.values().size(), 1u);
    const ZRPropValue *v = props.find("n");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, ZRPropValue::kString);
    EXPECT_EQ(v->stringValue, "text");
    EXPECT_EQ(v->intValue, 0);

    props.setBool("b", true);
    props.setDouble("d", 1.5);
    props.setInt("i", -7);
    EXPECT_EQ(props.find("b")->type, ZRPropValue::kBool);
    EXPECT_TRUE(props.find("b")->boolValue);
    EXPECT_EQ(props.find("d")->type, ZRPropValue::kDouble);
    EXPECT_EQ(props.find("d")->doubleValue, 1.5);
    EXPECT_EQ(props.find("i")->type, ZRPropValue::kInt);
    EXPECT_EQ(props.find("i")->intValue, -7);
    EXPECT_EQ(props.find("i")->stringValue, "");
    EXPECT_EQ(props.find("N"), nullptr); // byte-wise names
    EXPECT_FALSE(props.contains("N"));

    // setValue keeps the fields as given, even text beside an integer, whereas setInt leaves
    // stringValue empty.
    ZRPropValue raw;
    raw.type = ZRPropValue::kInt;
    raw.intValue = 9;
    raw.stringValue = "kept as given";
    props.setValue("raw", raw);
    EXPECT_EQ(props.find("raw")->stringValue, "kept as given");

    const ZRPropValue defaults;
    EXPECT_EQ(defaults.type, ZRPropValue::kString);
}

TEST(TrackProperties, CopyAndMove)
{
    ZRTrackProperties a;
    a.setString(kZRPropViewName, "quote");
    ZRTrackProperties copy(a);
    // Looking up the literal pins the text behind the constant.
    EXPECT_TRUE(copy.contains("prop_view_name"));
    EXPECT_TRUE(a.contains("prop_view_name"));
    ZRTrackProperties moved(std::move(a));
    EXPECT_TRUE(moved.contains("prop_view_name"));
    EXPECT_TRUE(a.empty()); // NOLINT: a moved-from bag is empty by contract
    ZRTrackProperties assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.empty()); // NOLINT
    EXPECT_EQ(assigned.find("prop_view_name")->stringValue, "quote");
}

TEST(TrackEvent, NamesOfBuiltInEvents)
{
    // Ids 1 to 7 have names; both neighbours and 255 must give an empty string, not null, which
    // EXPECT_STREQ would reject.
    const std::pair<int, const char *> cases[] = {
        {0, ""},
        {1, "event_view_screen"},
        {2, "event_widget_click"},
        {3, "event_user_login"},
        {4, "event_trade_login"},
        {5, "event_trade_entrust"},
        {6, "event_account_switch"},
        {7, "event_jump_open_account"},
        {8, ""},
        {255, ""},
    };
    for (const auto &[value, name] : cases)
        EXPECT_STREQ(ZRTraitEventName(static_cast<EnZRTrackEvent>(value)), name) << value;
}

TEST(TrackConsent, FalseAtStartEvenWhenAnEarlierRunStoredIt)
{
    IZRConfig::init("");
    // Written straight to the configuration, past setConsented, to stand for an earlier run.
    IZRConfig::setString("track", "consented", "1");
    IZRConfig::sync();
    EXPECT_FALSE(ZRTracker::isConsented());
    IZRConfig::unInit();
}
