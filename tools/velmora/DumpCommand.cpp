// `velmora dump SRC PARAGRAPH`: builds one paragraph's page of a book's source as the reader
// would (on the headless backend) and prints what the page holds as JSON: its items, controls,
// hotwords, Next and Prev targets, messages, sounds, and the story state the build changed;
// or, with --text, the page as `velmora play` shows it.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"
#include "tools/preview/StoryLookup.h"
#include "tools/velmora/PageJson.h"
#include "tools/velmora/PageTranscript.h"
#include "tools/velmora/Subcommands.h"
#include "tools/velmora/Terminal.h"

namespace velmora {

namespace {

using json = OrderedJson;

// Numbers are checked by the command line's validators; names and assignments here.
struct DumpOptions {
    std::filesystem::path source;
    std::string paragraph;    // a number or a name
    std::optional<int> page;  // --page: a page index, in place of the paragraph
    std::vector<std::string> sets;
    std::vector<std::string> flags;
    std::vector<std::string> reached;
    std::optional<int> mainPage;
    std::optional<std::uint32_t> seed;
    std::vector<int> layout;  // client width and height, when the page is laid out
    bool text = false;
};

// Client areas the layout accepts; anything larger is surely a typing mistake.
constexpr int kLargestClientSide = 20000;

// A mistake in a name or an assignment of the options: one line on standard error, and a bad
// command line.
struct BadDumpOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failWith(const std::string& message) {
    throw BadDumpOption(message);
}

// "A=B": the two sides of an assignment option.
std::pair<std::string_view, std::string_view> splitAssignment(const std::string& option,
                                                              const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        failWith(option + " needs NAME=VALUE, not '" + text + "'");
    }
    const std::string_view whole(text);
    return {whole.substr(0, equals), whole.substr(equals + 1)};
}

int foundOrFail(const std::string& option, const std::string& text, const Lookup& lookup) {
    if (!lookup.found()) {
        failWith(option + " " + text + ": " + lookup.error);
    }
    return lookup.number;
}

void applySet(const StoryLookup& lookup, const std::string& text, StoryDatabase& story) {
    const auto [name, value] = splitAssignment("--set", text);
    const int variable = foundOrFail("--set", text, lookup.variable(name));
    story.setVariableValue(variable, foundOrFail("--set", text, lookup.value(variable, value)));
}

void applyFlag(const StoryLookup& lookup, const std::string& text, StoryDatabase& story) {
    const auto [name, value] = splitAssignment("--flag", text);
    const int variable = foundOrFail("--flag", text, lookup.variable(name));
    if (value != "0" && value != "1") {
        failWith("--flag " + text + ": the flag is 0 or 1");
    }
    story.storyVariable(variable).flag = value == "1" ? 1 : 0;
}

void applyReached(const StoryLookup& lookup, const std::string& text, StoryDatabase& story) {
    const auto [restart, paragraph] = splitAssignment("--reached", text);
    RestartPoint& point =
        story.restartPoint(foundOrFail("--reached", text, lookup.restartPoint(restart)));
    point.paragraph =
        static_cast<std::int16_t>(foundOrFail("--reached", text, lookup.paragraph(paragraph)));
    point.reached = 1;
}

// The state the options ask for, set before the page is built.
void applyOptions(const DumpOptions& options, const StoryLookup& lookup, HeadlessPage& harness) {
    StoryDatabase& story = harness.story;
    for (const std::string& text : options.sets) {
        applySet(lookup, text, story);
    }
    for (const std::string& text : options.flags) {
        applyFlag(lookup, text, story);
    }
    for (const std::string& text : options.reached) {
        applyReached(lookup, text, story);
    }
    if (options.mainPage) {
        harness.navigation.setMainPage(*options.mainPage);
    }
    if (options.seed) {
        harness.engine.seedRandom(*options.seed);
    }
}

// The page index to build: the paragraph's (its number + 1), or the one --page gives.
int pageIndexToBuild(const DumpOptions& options, const StoryLookup& lookup) {
    if (options.paragraph.empty() == !options.page) {
        failWith("give a paragraph (a number from 0 to 530 or a name) or --page, not both");
    }
    if (options.page) {
        return *options.page;
    }
    return foundOrFail("paragraph", options.paragraph, lookup.paragraph(options.paragraph)) + 1;
}

// The client area asked for with --layout, or nothing.
std::optional<Size> layoutClient(const DumpOptions& options) {
    if (options.layout.empty()) {
        return std::nullopt;
    }
    return Size{options.layout[0], options.layout[1]};
}

json pageJson(const CompiledBook& book, int pageIndex, HeadlessPage& harness,
              const StoryBaseline& before) {
    const int paragraph = pageIndex - 1;
    return {{"page", pageIndex},
            {"paragraph", paragraph},
            {"paragraphName", paragraphNameJson(book.names(), paragraph)},
            {"items", itemsJson(harness.items)},
            {"buttons", buttonsJson(harness.controls)},
            {"answerBoxes", answerBoxesJson(harness.controls)},
            {"hotwords", hotwordsJson(harness.engine)},
            {"next", targetJson(harness.navigation.nextTarget())},
            {"prev", targetJson(harness.navigation.prevTarget())},
            {"messages", messagesJson(harness.platform)},
            {"sounds", soundsJson(harness.platform)},
            {"variables", changedVariablesJson(before, harness.story)},
            {"restartPoints", changedRestartPointsJson(before, harness.story)}};
}

void runDump(const DumpOptions& options, const ToolConsole& console) {
    const std::optional<Size> client = layoutClient(options);
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    const StoryLookup lookup(*book);
    const int pageIndex = pageIndexToBuild(options, lookup);
    auto harness = std::make_unique<HeadlessPage>(book->book());
    for (const PictureResource& picture : book->pictures()) {
        harness->platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
    applyOptions(options, lookup, *harness);
    const StoryBaseline before(harness->story);
    if (client) {
        harness->showPage(pageIndex, client->width, client->height);
    } else {
        harness->rebuild(pageIndex);
    }
    if (options.text) {
        const Terminal terminal(console);
        console.out << eventLines(harness->platform, 0, 0)
                    << pageTranscript(harness->items, harness->controls, harness->platform, *book,
                                      terminal.style())
                           .text;
        return;
    }
    json page = pageJson(*book, pageIndex, *harness, before);
    if (client) {
        addLayoutJson(page, harness->platform, harness->scroller);
    }
    // The book's text is 8-bit; bytes that are not UTF-8 are shown as replacement characters.
    console.out << page.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

}  // namespace

void addDumpCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<DumpOptions>();
    CLI::App* dump = app.add_subcommand(
        "dump", "Build one paragraph's page of a book's source and print it as JSON or text");
    addSourceOption(*dump, options->source);
    dump->add_option("paragraph", options->paragraph,
                     "Paragraph number (0 to 530) or the paragraph's name");
    const CLI::Range pageIndexes(kFirstPageIndex, kLastPageIndex);
    dump->add_option_function<int>(
            "--page", [options](const int& page) { options->page = page; },
            "Page index (paragraph number + 1, 1 to 531) in place of the paragraph")
        ->transform(decimalNumber())
        ->check(pageIndexes);
    dump->add_option("--set", options->sets,
                     "V=X: story variable V (number or name) holds X (number, or a list's value)");
    dump->add_option("--flag", options->flags, "V=0|1: story variable V's flag");
    dump->add_option("--reached", options->reached,
                     "K=P: restart point K has been reached, returning to paragraph P (number or "
                     "name)");
    dump->add_option_function<int>(
            "--main-page", [options](const int& page) { options->mainPage = page; },
            "Page index at which the main section stands (default 2)")
        ->transform(decimalNumber())
        ->check(pageIndexes);
    addSeedOption(*dump, options->seed, "Seed of the random generator");
    dump->add_option("--layout", options->layout,
                     "W H: lay the page out in a client area W x H and add what was drawn")
        ->expected(2)
        ->transform(decimalNumber())
        ->check(CLI::Range(1, kLargestClientSide));
    dump->add_flag("--text", options->text, "Print the page as `velmora play` shows it");
    dump->callback([options, &console] {
        try {
            runDump(*options, console);
        } catch (const BadDumpOption& bad) {
            console.err << "velmora dump: " << bad.what() << "\n";
            throw CLI::RuntimeError(kExitBadCommand);
        }
    });
}

}  // namespace velmora
