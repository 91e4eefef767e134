// The play script module: every step written reads back as the same step, the lines are the
// ones `velmora play` documents, and a bad line is named with its number and what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/script/PlayScript.h"

namespace velmora {
namespace {

// One step and its exact line, used in both directions: for writing and for reading back.
struct StepCase {
    ScriptStep step;
    const char* line;
};

// Quit must stay last, because the read-back test joins all the lines into one script and nothing
// may follow quit. The double blank in "the old  mill" shows that an answer's inner spacing is
// kept, and the two seeds are the ends of the allowed range.
const std::vector<StepCase> kStepCases = {
    {ScriptStep::command(511), "command 511"},
    {ScriptStep::click(5001), "click 5001"},
    {ScriptStep::answer(4000, "river"), "answer 4000 river"},
    {ScriptStep::answer(4000, "the old  mill"), "answer 4000 the old  mill"},
    {ScriptStep::press(Key::PageUp), "key PageUp"},
    {ScriptStep::press(Key::PageDown), "key PageDown"},
    {ScriptStep::press(Key::Home), "key Home"},
    {ScriptStep::press(Key::End), "key End"},
    {ScriptStep::press(Key::Up), "key Up"},
    {ScriptStep::press(Key::Down), "key Down"},
    {ScriptStep::of(ScriptAction::Timer), "timer"},
    {ScriptStep::of(ScriptAction::Yes), "yes"},
    {ScriptStep::of(ScriptAction::No), "no"},
    {ScriptStep::of(ScriptAction::Dump), "dump"},
    {ScriptStep::dumpAsText(), "dump text"},
    {ScriptStep::seedWith(0), "seed 0"},
    {ScriptStep::seedWith(4294967295u), "seed 4294967295"},
    {ScriptStep::of(ScriptAction::Quit), "quit"},
};

TEST(PlayScript, EachStepIsWrittenAsItsLine) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(scriptLine(c.step), c.line);
    }
}

TEST(PlayScript, AWrittenScriptReadsBackAsTheSameStepsOnTheirLines) {
    std::string text = scriptComment("what the script reaches") + "\n\n";
    for (const StepCase& c : kStepCases) {
        text += scriptLine(c.step) + "\n";
    }
    const ParsedScript parsed = parsePlayScript(text);
    ASSERT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
    // Stops here on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(parsed.steps.size(), kStepCases.size());
    for (std::size_t i = 0; i < kStepCases.size(); ++i) {
        SCOPED_TRACE(kStepCases[i].line);
        EXPECT_EQ(parsed.steps[i].step, kStepCases[i].step);
        EXPECT_EQ(parsed.steps[i].line, static_cast<int>(i) + 3);  // after a comment and a blank
    }
}

// Tabs separate words as spaces do, and the blanks and carriage return after an answer are dropped
// while the space inside "open sesame" stays.
TEST(PlayScript, BlanksAroundWordsAndCarriageReturnsAreIgnored) {
    const ParsedScript parsed =
        parsePlayScript("  click\t5000 \r\n\tanswer 4000 open sesame  \r\n");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].step, ScriptStep::click(5000));
    EXPECT_EQ(parsed.steps[1].step, ScriptStep::answer(4000, "open sesame"));
}

// `line` counts from 1 and includes blank and comment lines.
struct BadScript {
    const char* text;
    int line;
    const char* message;
};

TEST(PlayScript, TheFirstBadLineIsNamedWithWhatIsWrong) {
    const BadScript cases[] = {
        {"fly 3\n", 1, "unknown command 'fly'"},
        {"dump\nclick\n", 2, "click needs an id"},
        {"click five\n", 1, "bad number 'five'"},
        {"command -\n", 1, "bad number '-'"},
        {"answer 4000\n", 1, "answer needs a text after the answer box id"},
        {"answer\n", 1, "answer needs an id"},
        {"key Left\n", 1, "unknown key 'Left': use PageUp, PageDown, Home, End, Up or Down"},
        {"seed -1\n", 1, "seed needs a number from 0 to 4294967295"},
        {"seed 4294967296\n", 1, "seed needs a number from 0 to 4294967295"},
        {"timer now\n", 1, "unexpected 'now' after timer"},
        {"click 1 2\n", 1, "unexpected '2' after click"},
        {"quit\n# done\n\ndump\n", 4, "nothing can follow 'quit' (line 1)"},
        {"dump json\n", 1, "unexpected 'json' after dump: write dump or dump text"},
    };
    for (const BadScript& bad : cases) {
        SCOPED_TRACE(bad.text);
        const ParsedScript parsed = parsePlayScript(bad.text);
        // Must stop the test when the script parsed, because the lines below read through the
        // optional error.
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, bad.line);
        EXPECT_EQ(parsed.error->message, bad.message);
    }
}

// The tool names the closest commands for a word that is none: the script says which word it
// was, and only then.
TEST(PlayScript, AnUnknownFirstWordIsKeptForTheToolToMatch) {
    // Command words are case-sensitive, so "Dump" is unknown. A known command with a bad argument
    // is still an error, but leaves the word empty.
    const std::pair<const char*, const char*> cases[] = {{"dump\nclik 5000\n", "clik"},
                                                         {"Dump\n", "Dump"},
                                                         {"click five\n", ""},
                                                         {"key Left\n", ""}};
    for (const auto& [text, word] : cases) {
        SCOPED_TRACE(text);
        const ParsedScript parsed = parsePlayScript(text);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->unknownCommand, word);
    }
    // A bare command name may parse or may fail for want of an argument. The default ScriptError
    // covers the first outcome, and in both the name itself must not be reported as unknown.
    for (const std::string& name : scriptCommandNames()) {
        SCOPED_TRACE(name);
        EXPECT_NE(parsePlayScript(name + "\n").error.value_or(ScriptError{}).unknownCommand, name);
    }
}

}  // namespace
}  // namespace velmora
