// Building a page allocates nothing on the heap once the platform has warmed up. Every
// allocation of this test program is counted; the test looks only at those made while a
// page is built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "MarkupFixture.h"
#include "support/CountingNew.h"

namespace velmora::test {
namespace {

constexpr const char* kBusyPage =
    "<H>The Mill<J><W 1><V 1><W 0><P>You stand by the <B>mill<D>. "
    "<O (%43 = 0) & (%85 = 1) >{The door is open. }<o !(X %61) >{A key lies here. }"
    "<E>{Nothing moves. }<R %66 z><r %5 1><N %63><l %66> coins. "
    "<M \"Enter\" 12> or <g $2 13> or <m %59 14> or <r %66 1 \"pay\" 15>. "
    "<L \"Jump\" (12) 30 31> <d \"Draw\" (30) 100 (50) 101 (20) 102 103> "
    "<S (north) 120 (n) 121 200> <s *3><u *3 \"Back\">{<U>}<n 12><p 3><A 1><C><G>";

TEST(Allocation, BuildingAPageAllocatesNothing) {
    MarkupPage page;
    page.platform.setRecording(false);
    page.build(kBusyPage);  // warm-up: the platform's control slots come into being
    page.build(kBusyPage);
    ASSERT_EQ(page.engine.hotwordCount(), 8);

    const long before = support::allocationCount();
    page.build(kBusyPage);
    const long during = support::allocationCount() - before;
    EXPECT_EQ(during, 0);

    const std::string counted(100, 'c');  // the counter does see the heap
    EXPECT_GT(support::allocationCount() - before, during);
}

}  // namespace
}  // namespace velmora::test
