// The handle table both backends keep their fonts, bitmaps and controls in.
#include "platform/HandleTable.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(HandleTable, HandlesStartAtOneAndZeroOrAnUnknownHandleFindsNothing) {
    HandleTable<std::string> table;
    const int first = table.add("first");
    const int second = table.add("second");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(*table.find(second), "second");
    // Two entries were added, so 3 is the first handle not given out yet.
    for (int handle : {0, -1, 3}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(table.find(handle), nullptr);
        EXPECT_EQ(table.findAny(handle), nullptr);
    }
    EXPECT_EQ(table.liveCount(), 2);
}

TEST(HandleTable, ARemovedEntryIsGoneButStaysReadableUntilItsSlotIsTaken) {
    HandleTable<std::string> table;
    const int handle = table.add("kept");
    EXPECT_TRUE(table.remove(handle));
    EXPECT_FALSE(table.remove(handle)) << "removed twice";
    EXPECT_EQ(table.find(handle), nullptr);
    // find() sees live entries only, while findAny() also reaches a removed one whose slot has not
    // been taken again.
    ASSERT_NE(table.findAny(handle), nullptr);
    EXPECT_EQ(*table.findAny(handle), "kept");
    EXPECT_EQ(table.liveCount(), 0);
}

TEST(HandleTable, AFreeSlotIsTakenAgainOnlyWhenReuseIsAllowed) {
    struct Case {
        SlotReuse reuse;
        int expectedHandle;
    };
    // "a" and "b" take handles 1 and 2, then 1 is removed. With reuse "c" gets handle 1 again;
    // without it "c" goes behind the last slot as 3.
    const Case cases[] = {{SlotReuse::Allowed, 1}, {SlotReuse::Never, 3}};
    for (const Case& c : cases) {
        HandleTable<std::string> table;
        const int first = table.add("a");
        table.add("b");
        table.remove(first);
        const int handle = table.add("c", c.reuse);
        EXPECT_EQ(handle, c.expectedHandle);
        EXPECT_EQ(*table.find(handle), "c");
        EXPECT_EQ(table.liveCount(), 2);
    }
}

TEST(HandleTable, AnAcquiredSlotKeepsItsOldValueForTheCallerToOverwrite) {
    HandleTable<std::string> table;
    const int old = table.add(std::string(100, 'x'));
    table.remove(old);
    // acquire() hands out the freed slot without resetting its value, so the 100 characters are
    // still there until the caller overwrites them.
    const int handle = table.acquire();
    ASSERT_EQ(handle, old);
    EXPECT_EQ(table.find(handle)->size(), 100u);
}

TEST(HandleTable, ForEachLiveVisitsLiveEntriesInSlotOrderAndMayRemoveThem) {
    HandleTable<int> table;
    for (int value : {10, 20, 30, 40}) {
        table.add(value);
    }
    table.remove(2);
    std::string seen;
    // The callback may remove the entry it is visiting, because a removal does not shift the
    // others: 3 and 4 are still reached under their own handles.
    table.forEachLive([&](int handle, int& value) {
        seen += std::to_string(handle) + ":" + std::to_string(value) + " ";
        table.remove(handle);
    });
    EXPECT_EQ(seen, "1:10 3:30 4:40 ");
    EXPECT_EQ(table.liveCount(), 0);
    // The four slots remain although none of them is live.
    EXPECT_EQ(table.entries().size(), 4u);
}

}  // namespace
}  // namespace velmora
