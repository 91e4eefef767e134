// Evaluates arbitrary command text as a condition. The two ten-entry stacks must never be
// read or written outside, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markup/Conditions.h"
#include "story/MessageSink.h"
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

// The evaluator's stack messages are expected here; only crashes and bad reads count.
class IgnoredMessages final : public MessageSink {
  public:
    void showMessage(const char*) override {}
};

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    IgnoredMessages messages;
    MarkupState state;
    state.setCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    ConditionEvaluator evaluator(state, fixtureStory(), messages);
    evaluator.evaluateCondition();
    return 0;
}
