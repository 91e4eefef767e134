// Evaluates arbitrary command text as a condition. The two ten-entry stacks must never be
// read or written outside, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markup/Conditions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

constexpr const char* kFixtureBook = R"([book]
title: Fuzz
[variable 0]
name: key
kind: list
values: here | gone
[variable 1]
name: coins
kind: number
count: 300
[paragraph 1]
<G>
)";

StoryDatabase& fixtureStory() {
    static const CompileResult result =
        compileBookText(kFixtureBook, "/nonexistent", "book.txt", {.checkFiles = false});
    static StoryDatabase story = [] {
        StoryDatabase made(result.book->book());
        made.setVariableValue(0, 1);
        made.setVariableValue(1, 257);
        return made;
    }();
    return story;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    HeadlessPlatform platform;  // fresh, so that recorded messages do not pile up
    MarkupState state;
    state.setCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    ConditionEvaluator evaluator(state, fixtureStory(), platform);
    evaluator.evaluateCondition();
    return 0;
}
