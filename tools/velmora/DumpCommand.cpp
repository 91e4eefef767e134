// `velmora dump SRC PAGE`: builds one page of a book's source as the reader would (on the
// headless backend) and prints what the page holds as JSON: its items, controls, hotwords,
// Next and Prev targets, messages, sounds, and the story state the build changed.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"
#include "tools/velmora/PageJson.h"
#include "tools/velmora/ParseNumber.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

using json = OrderedJson;

// Numbers are taken as text and checked here, so that every mistake in them gets one line.
struct DumpOptions {
    std::filesystem::path source;
    std::string page;
    std::vector<std::string> sets;
    std::vector<std::string> flags;
    std::vector<std::string> reached;
    std::string mainPage;
    std::string seed;
    std::vector<std::string> layout;  // client width and height, when the page is laid out
};

// Client areas the layout accepts; anything larger is surely a typing mistake.
constexpr int kLargestClientSide = 20000;

[[noreturn]] void failWith(const std::string& message) {
    std::cerr << "velmora dump: " << message << "\n";
    throw CLI::RuntimeError(kExitBadCommand);
}

// A page index from 1 to 531.
int parsePageIndex(const std::string& what, const std::string& text) {
    const auto page = parseNumber(text);
    if (!page || *page < kFirstPageIndex || *page > kLastPageIndex) {
        failWith(what + "'" + text + "' is not a page index from 1 to 531");
    }
    return *page;
}

// "A=B" with two integers, A within [0, limit).
std::pair<int, int> parseAssignment(const std::string& option, const std::string& text, int limit) {
    const std::size_t equals = text.find('=');
    const auto left = parseNumber(std::string_view(text).substr(0, equals));
    const auto right = equals == std::string::npos
                           ? std::nullopt
                           : parseNumber(std::string_view(text).substr(equals + 1));
    if (!left || !right) {
        failWith(option + " needs NUMBER=NUMBER, not '" + text + "'");
    }
    if (*left < 0 || *left >= limit) {
        failWith(option + " " + text + ": " + std::to_string(*left) + " is not between 0 and " +
                 std::to_string(limit - 1));
    }
    return {*left, *right};
}

// The state the options ask for, set before the page is built.
void applyOptions(const DumpOptions& options, HeadlessPage& harness) {
    StoryDatabase& story = harness.story;
    for (const std::string& text : options.sets) {
        const auto [variable, value] = parseAssignment("--set", text, kVariableCount);
        story.setVariableValue(variable, value);
    }
    for (const std::string& text : options.flags) {
        const auto [variable, flag] = parseAssignment("--flag", text, kVariableCount);
        if (flag != 0 && flag != 1) {
            failWith("--flag " + text + ": the flag is 0 or 1");
        }
        story.storyVariable(variable).flag = static_cast<std::uint8_t>(flag);
    }
    for (const std::string& text : options.reached) {
        const auto [restart, paragraph] = parseAssignment("--reached", text, kRestartPointCount);
        RestartPoint& point = story.restartPoint(restart);
        point.reached = 1;
        point.paragraph = static_cast<std::int16_t>(paragraph);
    }
    if (!options.mainPage.empty()) {
        harness.navigation.setMainPage(parsePageIndex("--main-page ", options.mainPage));
    }
    if (!options.seed.empty()) {
        const auto seed = parseNumber<std::uint32_t>(options.seed);
        if (!seed) {
            failWith("--seed '" + options.seed + "' is not a number from 0 to 4294967295");
        }
        harness.engine.seedRandom(*seed);
    }
}

// The client area asked for with --layout, or nothing.
std::optional<Size> parseLayout(const DumpOptions& options) {
    if (options.layout.empty()) {
        return std::nullopt;
    }
    Size client;
    int* sides[] = {&client.width, &client.height};
    for (int i = 0; i < 2; ++i) {
        const auto side = parseNumber(options.layout[i]);
        if (!side || *side < 1 || *side > kLargestClientSide) {
            failWith("--layout '" + options.layout[i] + "' is not a size from 1 to " +
                     std::to_string(kLargestClientSide));
        }
        *sides[i] = *side;
    }
    return client;
}

void runDump(const DumpOptions& options) {
    const int pageIndex = parsePageIndex("page ", options.page);
    const std::optional<Size> client = parseLayout(options);
    CompileResult result = compileBookFolder(options.source);
    if (!result.ok()) {
        for (const Diagnostic& diagnostic : result.diagnostics) {
            std::cerr << diagnostic.toString() << "\n";
        }
        throw CLI::RuntimeError(kExitProblems);
    }
    auto harness = std::make_unique<HeadlessPage>(result.book->book());
    for (const PictureResource& picture : result.book->pictures()) {
        harness->platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
    applyOptions(options, *harness);
    const StoryBaseline before(harness->story);
    if (client) {
        harness->showPage(pageIndex, client->width, client->height);
    } else {
        harness->rebuild(pageIndex);
    }

    json page = {{"page", pageIndex},
                 {"items", itemsJson(harness->items)},
                 {"buttons", buttonsJson(harness->controls)},
                 {"answerBoxes", answerBoxesJson(harness->controls)},
                 {"hotwords", hotwordsJson(harness->engine)},
                 {"next", targetJson(harness->navigation.nextTarget())},
                 {"prev", targetJson(harness->navigation.prevTarget())},
                 {"messages", messagesJson(harness->platform)},
                 {"sounds", soundsJson(harness->platform)},
                 {"variables", changedVariablesJson(before, harness->story)},
                 {"restartPoints", changedRestartPointsJson(before, harness->story)}};
    if (client) {
        addLayoutJson(page, harness->platform, harness->scroller);
    }
    // The book's text is 8-bit; bytes that are not UTF-8 are shown as replacement characters.
    std::cout << page.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

}  // namespace

void addDumpCommand(CLI::App& app) {
    auto options = std::make_shared<DumpOptions>();
    CLI::App* dump =
        app.add_subcommand("dump", "Build one page of a book's source and print it as JSON");
    dump->add_option("source", options->source, "Folder holding book.txt")
        ->required()
        ->check(CLI::ExistingDirectory);
    dump->add_option("page", options->page, "Page index (paragraph number + 1), 1 to 531")
        ->required();
    dump->add_option("--set", options->sets, "V=X: story variable V holds X before the build");
    dump->add_option("--flag", options->flags, "V=0|1: story variable V's flag");
    dump->add_option("--reached", options->reached,
                     "K=P: restart point K has been reached, returning to paragraph P");
    dump->add_option("--main-page", options->mainPage,
                     "Page index at which the main section stands (default 2)");
    dump->add_option("--seed", options->seed, "Seed of the random generator");
    dump->add_option("--layout", options->layout,
                     "W H: lay the page out in a client area W x H and add what was drawn")
        ->expected(2);
    dump->callback([options] { runDump(*options); });
}

}  // namespace velmora
