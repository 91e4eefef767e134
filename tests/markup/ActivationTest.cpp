// Activating hotwords: answer comparison, the random generator, and what each kind does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MarkupFixture.h"
#include "markup/Answers.h"
#include "markup/MarkupObserver.h"
#include "markup/Random.h"
#include "shell/PlatformServices.h"

namespace velmora {

// Checks how typed answers are compared, how the random generator is seeded and drawn from, and
// which page request or story change each activated hotword causes. The activation tests build a
// page from markup, activate a control by its id and read the requests that the recording
// navigation has collected. Rolls are forced by seeding the engine with a seed found by search, so
// the first draw after seeding must be the one the hotword uses. Engine, story and navigation live
// as long as their MarkupPage, so later builds in a test see earlier story values, and requests
// pile up until they are cleared.
inline void PrintTo(const DiceRoll& roll, std::ostream* out) {
    *out << "roll of " << hotwordLetter(roll.kind) << ": " << roll.number << " of " << roll.sides
         << ", outcome " << roll.outcome << " of " << roll.bands << " bands (" << roll.lowest
         << " to " << roll.highest << "), to " << roll.target;
}

}  // namespace velmora

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using PageRequest = RecordingNavigation::PageRequest;

struct MatchCase {
    const char* answer;
    const char* typed;
    bool matches;
};

// The whole answer must match once blanks are dropped, so "12 - B" equals "12-b" but "Northern"
// does not equal "North". Two empty texts match here; it is the answer box that turns blank input
// away, as a later test shows.
TEST(Answers, EqualApartFromBlanksAndTheCaseOfAToZ) {
    const MatchCase cases[] = {
        {"North Gate", "North Gate", true},
        {"North Gate", "northgate", true},
        {"North Gate", " NORTH  GATE ", true},
        {"northgate", "North Gate", true},
        {"North", "Nord", false},
        {"North", "Northern", false},
        {"North", "", false},
        {"", "", true},
        {"", "   ", true},
        {"", "x", false},
        {"caf\xe9", "CAF\xc9", false},  // letters outside a to z keep their case
        {"12-b", "12 - B", true},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " / " + c.typed);
        EXPECT_EQ(answersMatch(c.answer, c.typed), c.matches);
    }
}

// These fixed numbers pin the generator's arithmetic. The activation tests search for their seeds
// and would adapt to a changed sequence without failing.
TEST(Random, KnownSequenceFromASeed) {
    HeadlessPlatform platform;
    PlatformClock clock(platform.system());
    RandomGenerator random(clock);
    random.seed(1);
    EXPECT_EQ(random.nextRandom(), 41);
    EXPECT_EQ(random.nextRandom(), 18467);
    EXPECT_EQ(random.nextRandom(), 6334);
    EXPECT_EQ(random.nextRandom(), 26500);
}

TEST(Random, SeededOnceFromTheTickCountDividedBySixty) {
    HeadlessPlatform platform;
    // 119 ticks divided by 60 is 1 with the remainder dropped, so the first draw must equal that
    // of seed(1).
    platform.setTickCount(60 * 1 + 59);  // seed 1
    PlatformClock clock(platform.system());
    RandomGenerator random(clock);
    EXPECT_FALSE(random.seeded());
    EXPECT_EQ(random.nextRandom(), 41);
    // If each draw read the clock again, the second number would come from a new seed instead of
    // continuing the sequence.
    platform.setTickCount(0);
    EXPECT_EQ(random.nextRandom(), 18467);  // not seeded again
}

TEST(Random, StaysWithinFifteenBits) {
    HeadlessPlatform platform;
    PlatformClock clock(platform.system());
    RandomGenerator random(clock);
    // The largest 32-bit seed, so that the state's upper bits are in use from the start.
    random.seed(0xFFFFFFFF);
    for (int i = 0; i < 1000; ++i) {
        const int value = random.nextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

// A seed whose first draw gives `roll` on a die with `sides` sides.
std::uint32_t seedForRoll(int sides, int roll) {
    // Tries seeds upward from 0 and turns the first draw into a roll as remainder plus one: seed 1
    // draws 41, which is 42 on 100 sides and 2 on 20. The roll must lie between 1 and the number
    // of sides, or the search never ends.
    HeadlessPlatform platform;
    for (std::uint32_t seed = 0;; ++seed) {
        PlatformClock clock(platform.system());
        RandomGenerator random(clock);
        random.seed(seed);
        if (random.nextRandom() % sides + 1 == roll) {
            return seed;
        }
    }
}

// Returns the paragraph that the page's first word button leads to when the die shows the given
// roll. Old requests are cleared because the result is read from the first one, and 1 is taken off
// because a paragraph's page index is its number plus one.
int activateWithRoll(MarkupPage& page, int sides, int roll) {
    page.engine.seedRandom(seedForRoll(sides, roll));
    page.navigation.clearRequests();
    page.engine.activateHotword(kWordButtonIdBase, "");
    return page.navigation.requests().at(0).pageIndex - 1;
}

struct RollCase {
    int roll;
    int paragraph;
};

// The band sizes add up: 30, 50 and 20 give 1 to 30, 31 to 80 and 81 to 100. The rolls on each
// side of a border catch a comparison that is off by one.
TEST(Activation, PercentageBandsByRoll) {
    MarkupPage page;
    page.build("<d \"Draw\" (30) 100 (50) 101 (20) 102 103>");
    const RollCase cases[] = {{1, 100}, {30, 100}, {31, 101}, {80, 101}, {81, 102}, {100, 102}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(activateWithRoll(page, 100, c.roll), c.paragraph);
    }

    page.build("<d \"Draw\" (30) 100 103>");  // no further bands
    EXPECT_EQ(activateWithRoll(page, 100, 30), 100);
    EXPECT_EQ(activateWithRoll(page, 100, 31), 103);

    // A band larger than the die takes even the highest roll, so the last target is not reached.
    page.build("<d \"x\" (101) 5 6>");
    EXPECT_EQ(activateWithRoll(page, 100, 100), 5);
}

TEST(Activation, ChanceRollOfOneToTwenty) {
    MarkupPage page;
    page.build("<L \"Jump\" (12) 30 31>");
    const RollCase cases[] = {{1, 30}, {12, 30}, {13, 31}, {20, 31}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(activateWithRoll(page, 20, c.roll), c.paragraph);
    }
}

// Hears the rolls of the chance and percentage hotwords.
struct RollRecorder final : MarkupObserver {
    // Keeps a copy, so the tests can compare the roll after the activation has returned.
    void diceRolled(const DiceRoll& roll) override { rolls.push_back(roll); }
    std::vector<DiceRoll> rolls;
};

struct ToldRollCase {
    const char* markup;
    int number;  // the roll forced
    // In order: kind, sides, number, bands, outcome, lowest, highest, target. The outcome counts
    // from 0 and equals the number of bands when none took the roll: 60 against bands of 30 and 20
    // gives outcome 2, with the range 51 to 100.
    DiceRoll told;
};

constexpr HotwordKind kChance = HotwordKind::Chance;
constexpr HotwordKind kPercentage = HotwordKind::Percentage;

// The observer hears the number drawn, the band it fell in with that band's numbers, and the
// target; listening changes neither the target nor the generator's sequence.
TEST(Activation, TheObserverHearsEachRollAndWhatItChose) {
    const ToldRollCase cases[] = {
        {"<L \"Jump\" (12) 30 31>", 12, {kChance, 20, 12, 1, 0, 1, 12, 30}},
        {"<L \"Jump\" (12) 30 31>", 13, {kChance, 20, 13, 1, 1, 13, 20, 31}},
        {"<L \"x\" (200) 5 6>", 1, {kChance, 20, 1, 1, 1, 1, 20, 6}},  // a chance of −56
        {"<L \"x\" (25) 5 6>", 20, {kChance, 20, 20, 1, 0, 1, 20, 5}},
        {"<d \"Draw\" (30) 100 (50) 101 (20) 102 103>",
         31,
         {kPercentage, 100, 31, 3, 1, 31, 80, 101}},
        {"<d \"Draw\" (30) 100 (50) 101 (20) 102 103>",
         100,
         {kPercentage, 100, 100, 3, 2, 81, 100, 102}},
        {"<d \"Draw\" (30) 100 103>", 31, {kPercentage, 100, 31, 1, 1, 31, 100, 103}},
        {"<d \"x\" (30) 5 (20) 6 9>", 60, {kPercentage, 100, 60, 2, 2, 51, 100, 9}},
        // The second band's running sum is 0: it takes no roll, and the third starts at 31.
        {"<d \"x\" (30) 5 (-30) 6 (50) 7 8>", 40, {kPercentage, 100, 40, 3, 2, 31, 50, 7}},
    };
    for (const ToldRollCase& c : cases) {
        SCOPED_TRACE(std::string(c.markup) + " rolling " + std::to_string(c.number));
        // A twin page without an observer gives the target and generator state to compare with.
        // Both pages use the same seed, so an extra draw made for the observer would show as a
        // different state.
        MarkupPage unheard;
        unheard.build(c.markup);
        const int unheardTarget = activateWithRoll(unheard, c.told.sides, c.number);

        MarkupPage page;
        RollRecorder recorder;
        page.engine.setObserver(&recorder);
        page.build(c.markup);
        EXPECT_EQ(activateWithRoll(page, c.told.sides, c.number), unheardTarget);
        EXPECT_EQ(page.engine.randomState(), unheard.engine.randomState());
        EXPECT_EQ(unheardTarget, c.told.target);
        // Exactly one roll is expected, so one told during the build or told twice would fail too.
        EXPECT_THAT(recorder.rolls, ElementsAre(c.told));
    }
}

// Only the activation of a chance or percentage hotword rolls: a random value drawn while the
// page is built, and the other hotwords, are not told as rolls.
TEST(Activation, OnlyChanceAndPercentageHotwordsTellARoll) {
    MarkupPage page;
    RollRecorder recorder;
    page.engine.setObserver(&recorder);
    // The first setter has no label and takes no button id, and the answer box counts from its own
    // base. The word buttons are therefore "a", "b" and "c" at offsets 0, 1 and 2.
    page.build("<R %0 z><M \"a\" 6><R %20 3 \"b\" 7><S (x) 8 9><L \"c\" (10) 1 2>");
    page.engine.activateHotword(kWordButtonIdBase, "");
    page.engine.activateHotword(kWordButtonIdBase + 1, "");
    page.engine.activateHotword(kAnswerBoxIdBase, "x");
    // Checked before the chance hotword is activated, so that its roll cannot hide one told by the
    // others.
    EXPECT_THAT(recorder.rolls, IsEmpty());
    page.engine.activateHotword(kWordButtonIdBase + 2, "");
    ASSERT_EQ(recorder.rolls.size(), 1u);
    EXPECT_EQ(recorder.rolls[0].kind, HotwordKind::Chance);
}

TEST(Activation, ChanceOfTwoHundredAlwaysFails) {
    MarkupPage page;
    page.build("<L \"x\" (200) 5 6>");  // 200 is −56 in 8 signed bits
    // Even a roll of 1 is above −56, so each of the twenty rolls must go to the second target.
    for (int roll = 1; roll <= 20; ++roll) {
        SCOPED_TRACE(roll);
        EXPECT_EQ(activateWithRoll(page, 20, roll), 6);
    }
    page.build("<L \"x\" (20) 5 6>");
    EXPECT_EQ(activateWithRoll(page, 20, 20), 5);
}

struct TypedCase {
    const char* typed;
    int paragraph;
};

TEST(Activation, AnswersChooseTheirTargets) {
    MarkupPage page;
    // The last number, 8, is the target when no answer matches. " n e" becomes "ne" and must reach
    // 10, not stop at the shorter answer "n".
    page.build("<S (North Gate) 7 (n) 9 (ne) 10 8>");
    const TypedCase cases[] = {
        {"North Gate", 7}, {"northgate", 7}, {" NORTH  GATE ", 7}, {"N", 9}, {" n e", 10},
        {"Nord", 8},       {"", 8},          {"   ", 8},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        page.navigation.clearRequests();
        page.engine.activateHotword(kAnswerBoxIdBase, c.typed);
        EXPECT_THAT(page.navigation.requests(),
                    ElementsAre(PageRequest{c.paragraph + 1, NavigationMode::StayInSection}));
    }
}

// Answer comparison alone would match the blank text with the empty answer and go to 7. Both
// inputs must go to 8 instead, which is page index 9.
TEST(Activation, BlankAnswerGoesElsewhereEvenWhenAnAnswerIsEmpty) {
    MarkupPage page;
    page.build("<S () 7 8>");
    page.engine.activateHotword(kAnswerBoxIdBase, "   ");
    page.engine.activateHotword(kAnswerBoxIdBase, "x");
    EXPECT_THAT(page.navigation.requests(),
                ElementsAre(PageRequest{9, NavigationMode::StayInSection},
                            PageRequest{9, NavigationMode::StayInSection}));
}

TEST(Activation, GoToKindsChooseTheSection) {
    MarkupPage page;
    page.build("<M \"a\" 10><g \"b\" 11><m \"c\" 12>");
    for (int i = 0; i < 3; ++i) {
        page.engine.activateHotword(kWordButtonIdBase + i, "");
    }
    EXPECT_THAT(page.navigation.requests(),
                ElementsAre(PageRequest{11, NavigationMode::StayInSection},
                            PageRequest{12, NavigationMode::ToSidePage},
                            PageRequest{13, NavigationMode::IntoMainSection}));
}

TEST(Activation, SetterOnAValueListKeepsTheLowByte) {
    MarkupPage page;
    page.build("<R %10 299 \"x\" 1>");  // variable 10 is a list of 300 entries
    // The hotword still holds the full number after the build; it is cut only when the setter
    // stores it, 299 − 256 = 43.
    EXPECT_EQ(page.engine.hotword(0).value, 299);
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_EQ(page.story.variableValue(10), 299 & 0xFF);
}

TEST(Activation, RestartHotwordRestoresTheSnapshotAndEntersTheMainSection) {
    MarkupPage page;
    page.navigation.setMainPage(41);
    page.story.setVariableValue(66, 2);
    // Building this page records the point, so the main page and variable must be set before it.
    // All that changes afterwards must be undone by the restart.
    page.build("<s *3>");
    page.story.setVariableValue(66, 5);
    page.story.storyVariable(63).flag = 1;
    // A different main page shows that the target comes from the snapshot. The recorded 41 is
    // already a page index and comes back without the added one.
    page.navigation.setMainPage(90);
    page.build("<u *3 \"Go back\">{}");
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_EQ(page.story.variableValue(66), 2);
    EXPECT_EQ(page.story.storyVariable(63).flag, 0);
    EXPECT_THAT(page.navigation.requests(),
                ElementsAre(PageRequest{41, NavigationMode::IntoMainSection}));
}

TEST(Activation, StaleIdsAndControlsWithoutHotwordsDoNothing) {
    MarkupPage page;
    page.build("<M 5><M \"a\" 6>");
    page.engine.activateHotword(0, "");  // the id of the hotword declared without a control
    page.engine.activateHotword(kWordButtonIdBase + 1, "");  // no such button on this page
    page.engine.activateHotword(kAnswerBoxIdBase, "x");
    EXPECT_THAT(page.navigation.requests(), IsEmpty());

    // Word button ids start again at the same base on each page, so the build must drop the old
    // hotwords or this id would still lead to paragraph 6.
    page.build("<G>");  // the button of the previous page is stale now
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_THAT(page.navigation.requests(), IsEmpty());

    // The same id works again once a page declares a button. The single request also shows that
    // the stale activations left nothing waiting.
    page.build("<M \"a\" 6>");
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_THAT(page.navigation.requests(),
                ElementsAre(PageRequest{7, NavigationMode::StayInSection}));
}

}  // namespace
}  // namespace velmora::test
