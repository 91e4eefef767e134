// Each clue of the sample book counts once. A clue is counted as its page is built, guarded by
// a flag of its own that the same block sets; here every page of the book is built twice, the
// second time in the state the first build left (as a reader who clicks the same clue button
// again meets it), and the clue count may rise only the first time, and by one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ToolCall.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

using nlohmann::json;

const std::string kBook = (std::filesystem::path(VELMORA_SOURCE_DIR) / "book").string();

struct Change {
    int variable = 0;
    int flag = 0;
    int value = 0;
};

std::vector<Change> changesOf(const json& dump) {
    std::vector<Change> changes;
    for (const json& changed : dump["variables"]) {
        changes.push_back({changed["variable"], changed["flag"], changed["value"]});
    }
    return changes;
}

std::optional<int> changedValue(const std::vector<Change>& changes, int variable) {
    for (const Change& change : changes) {
        if (change.variable == variable) {
            return change.value;
        }
    }
    return std::nullopt;
}

// Builds the paragraph with `velmora dump` in a new reader's state changed by `before`.
json buildPage(int paragraph, const std::vector<Change>& before) {
    std::vector<std::string> arguments = {"dump", kBook, std::to_string(paragraph), "--seed", "1"};
    for (const Change& change : before) {
        arguments.push_back("--set");
        arguments.push_back(std::to_string(change.variable) + "=" + std::to_string(change.value));
        arguments.push_back("--flag");
        arguments.push_back(std::to_string(change.variable) + "=" + std::to_string(change.flag));
    }
    const test::ToolRun run = test::callTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out);
}

// The buttons that change a variable as they are clicked: `<R %v x "label" p>`, `<r ...>`.
bool setsVariableWhenClicked(const json& hotword, int variable) {
    return hotword["kindName"] == "setValue" && hotword["variable"] == variable;
}

TEST(SampleBookClues, NoPageOrButtonRaisesTheClueCountTwice) {
    const CompileResult compiled = compileBookFolder(kBook);
    ASSERT_TRUE(compiled.ok());
    const std::optional<int> clues = compiled.book->names().variableNamed("clues");
    ASSERT_TRUE(clues.has_value());
    int cluePages = 0;
    for (int paragraph = 7; paragraph < kParagraphCount; ++paragraph) {
        if (compiled.book->book().paragraphs[paragraph].block == -1) {
            continue;
        }
        SCOPED_TRACE(paragraph);
        const json first = buildPage(paragraph, {});
        for (const json& hotword : first["hotwords"]) {
            EXPECT_FALSE(setsVariableWhenClicked(hotword, *clues))
                << "a button counts a clue each time it is clicked";
        }
        const std::vector<Change> afterFirst = changesOf(first);
        const std::optional<int> counted = changedValue(afterFirst, *clues);
        if (!counted.has_value()) {
            continue;
        }
        ++cluePages;
        EXPECT_EQ(*counted, 1) << "a clue page raises the count by one";
        const json second = buildPage(paragraph, afterFirst);
        EXPECT_EQ(changedValue(changesOf(second), *clues).value_or(*counted), *counted)
            << "built again, the page counted its clue a second time";
    }
    // Nineteen clues, some of them found on two pages (the wind, the light on the island,
    // the tag, Hobb's oil).
    EXPECT_GE(cluePages, 19);
}

}  // namespace
}  // namespace velmora
