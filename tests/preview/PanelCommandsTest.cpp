// What the author panel does to the running reader: variables set by number or name with the
// values and the errors of `velmora dump --set`, flags, the variables listed, and the reader
// moved to a paragraph by number or name.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/preview/PreviewFixture.h"
#include "tests/support/ToolCall.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// What `velmora dump` writes to standard error about the argument `argument` of `option`
// ("--set coins=100", or "" for the paragraph), without its "velmora dump: ... : " start and
// its line's end; "" when it takes the argument.
std::string dumpError(const PreviewRun& run, const std::string& paragraph,
                      const std::string& option, const std::string& argument) {
    std::vector<std::string> arguments = {"dump", run.bookFolder().string(), paragraph};
    std::string prefix = "velmora dump: paragraph " + paragraph + ": ";
    if (!option.empty()) {
        arguments.push_back(option);
        arguments.push_back(argument);
        prefix = "velmora dump: " + option + " " + argument + ": ";
    }
    const ToolRun tool = callTool(arguments);
    if (tool.exitCode == 0) {
        return "";
    }
    std::string error = tool.err;
    if (error.starts_with(prefix)) {
        error.erase(0, prefix.size());
    }
    if (error.ends_with('\n')) {
        error.pop_back();
    }
    return error;
}

// Only over a list that outlives the row it finds.
const VariableRow* rowOf(std::vector<VariableRow>&& rows, int variable) = delete;
const VariableRow* rowOf(const std::vector<VariableRow>& rows, int variable) {
    for (const VariableRow& row : rows) {
        if (row.number == variable) {
            return &row;
        }
    }
    return nullptr;
}

struct SetCase {
    const char* variable;
    const char* value;
    int number;          // the variable it names
    const char* listed;  // the value variables() lists after it, or nullptr when it is refused
};

TEST(PanelCommands, SetVariableTakesWhatDumpSetTakesAndRefusesWhatItRefuses) {
    const SetCase cases[] = {
        {"coins", "7", kCoins, "7"},
        {"1", "8", kCoins, "8"},
        {"coins", "0", kCoins, "0"},
        {"coins", "99", kCoins, "99"},
        {"lamp", "dark", kLamp, "2 dark"},
        {"0", "1", kLamp, "1 dim"},
        {"brass key", "lost", kKey, "1 lost"},  // its `name:`
        {"key", "1", kKey, "1 lost"},
        {"coins", "100", kCoins, nullptr},
        {"coins", "-1", kCoins, nullptr},
        {"coins", "many", kCoins, nullptr},
        {"lamp", "3", kLamp, nullptr},
        {"lamp", "256", kLamp, nullptr},
        {"lamp", "dusk", kLamp, nullptr},
        {"lamb", "1", 0, nullptr},
        {"107", "1", 0, nullptr},
        {"-1", "0", 0, nullptr},
        {"5", "1", 5, nullptr},  // not in the book: it holds only 0
    };
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    for (const SetCase& c : cases) {
        const std::string argument = std::string(c.variable) + "=" + c.value;
        SCOPED_TRACE(argument);
        const StoryProgressState before = run.story().progressState();

        const std::string error = run.session.setVariable(c.variable, c.value);

        EXPECT_EQ(error, dumpError(run, "20", "--set", argument));
        if (c.listed == nullptr) {
            EXPECT_NE(error, "");
            EXPECT_EQ(run.story().progressState(), before);
            continue;
        }
        EXPECT_EQ(error, "");
        const std::vector<VariableRow> rows = run.session.variables();
        const VariableRow* row = rowOf(rows, c.number);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->value, c.listed);
        EXPECT_EQ(run.number(kVisits), 1);  // the yard is built again from how it was entered
    }
}

TEST(PanelCommands, TheListedVariablesAreTheBooksWithTheirNamesValuesAndFlags) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    ASSERT_EQ(run.session.setVariable("lamp", "dim"), "");
    ASSERT_EQ(run.session.setFlag(kLamp, true), "");
    ASSERT_EQ(run.session.setFlag(kKey, false), "");  // the yard does not set it again

    const std::vector<VariableRow> rows = run.session.variables();
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        int number;
        const char* name;
        const char* value;
        bool flag;
        bool isNumber;
    } expected[] = {
        {kLamp, "lamp", "1 dim", true, false},
        {kCoins, "coins", "0", false, true},
        {kVisits, "visits", "1", false, true},  // its low byte is 1, which is no flag
        {kKey, "key", "0 in hand", false, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].number, expected[i].number);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].value, expected[i].value);
        EXPECT_EQ(rows[i].flag, expected[i].flag);
        EXPECT_EQ(rows[i].isNumber, expected[i].isNumber);
    }
    EXPECT_EQ(run.session.setFlag(kVariableCount, true), "variable 107 is not between 0 and 106");
    EXPECT_EQ(run.session.setFlag(-1, true), "variable -1 is not between 0 and 106");
}

// A number's flag byte is the low byte of its number: the panel sets no flag of a number.
TEST(PanelCommands, ANumberHasNoFlagToSet) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    ASSERT_EQ(run.session.setVariable("coins", "7"), "");
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(run.session.setFlag(kCoins, flag),
                  "variable 1 coins is a number: it has no flag");
        EXPECT_EQ(run.number(kCoins), 7);
    }
}

// The Information Screen lists the variables whose flag is set: a flag set on it shows at once.
TEST(PanelCommands, AFlagSetOnTheInformationScreenShowsThere) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    run.reader->onCommand(kInformationCommand, 0);
    ASSERT_THAT(run.buttons(), Not(Contains(HasSubstr("lamp"))));

    ASSERT_EQ(run.session.setFlag(kLamp, true), "");
    EXPECT_THAT(run.buttons(), Contains(HasSubstr("lamp")));
    EXPECT_EQ(run.session.currentParagraph(), "");
}

struct GoCase {
    const char* paragraph;
    const char* shown;  // currentParagraph() after it, or nullptr when it is refused
};

TEST(PanelCommands, GoToParagraphTakesANumberOrANameAndSaysWhyNot) {
    const GoCase cases[] = {
        {"30", "30 key-page"}, {"key-page", "30 key-page"}, {"1", "1 road"},
        {"gate", "10 gate"},   {"yarf", nullptr},           {"531", nullptr},
        {"-1", nullptr},
    };
    for (const GoCase& c : cases) {
        SCOPED_TRACE(c.paragraph);
        PreviewRun run;
        ASSERT_TRUE(run.startInTheYard());  // on a side page
        const std::string error = run.session.goToParagraph(c.paragraph);
        if (c.shown == nullptr) {
            EXPECT_EQ(error, dumpError(run, c.paragraph, "", ""));
            EXPECT_NE(error, "");
            EXPECT_EQ(run.session.currentParagraph(), "20 yard");
            continue;
        }
        EXPECT_EQ(error, "");
        EXPECT_EQ(run.session.currentParagraph(), c.shown);
        EXPECT_TRUE(run.state().inMainSection);
        EXPECT_EQ(run.state().mainPage, run.state().currentPage);
    }
}

TEST(PanelCommands, AnUnknownParagraphNameSuggestsTheCloseOnes) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    EXPECT_EQ(run.session.goToParagraph("yarf"),
              "no paragraph is named 'yarf', did you mean 'yard'?");
}

// A paragraph without text would only raise the reader's "does not exist" box: the panel says
// so instead and the reader stays where it is.
TEST(PanelCommands, AParagraphWithoutTextIsNotShown) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    EXPECT_EQ(run.session.goToParagraph("400"), "paragraph 400 has no text");
    EXPECT_EQ(run.session.currentParagraph(), "20 yard");
    EXPECT_FALSE(run.state().inMainSection);
}

// The reader starts on the splash pages; a paragraph shown from the panel ends them, and the
// splash timer does not build the paragraph a second time.
TEST(PanelCommands, AParagraphShownDuringTheSplashPagesIsBuiltOnce) {
    PreviewRun run;
    ASSERT_TRUE(run.start());
    ASSERT_EQ(run.session.goToParagraph("yard"), "");
    EXPECT_EQ(run.number(kVisits), 1);

    run.platform.fireTimer(kSplashTimer);
    EXPECT_EQ(run.number(kVisits), 1);
    EXPECT_EQ(run.session.currentParagraph(), "20 yard");
    EXPECT_THAT(run.shownText(), HasSubstr("been here 1 times"));
}

}  // namespace
}  // namespace velmora::test
