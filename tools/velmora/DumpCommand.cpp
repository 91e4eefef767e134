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
#include "tools/harness/HeadlessReader.h"
#include "tools/harness/TemporaryFolder.h"
#include "tools/preview/StoryLookup.h"
#include "tools/velmora/PageJson.h"
#include "tools/velmora/PageTranscript.h"
#include "tools/velmora/StoryAssignment.h"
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
    if (const std::optional<std::string> error = assignVariable(lookup, "--set", text, story)) {
        failWith(*error);
    }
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

// The state the options ask for, set before the page is built (the main page is set by the
// caller, on the navigation that builds the page).
void applyOptions(const DumpOptions& options, const StoryLookup& lookup, StoryDatabase& story,
                  MarkupEngine& engine) {
    for (const std::string& text : options.sets) {
        applySet(lookup, text, story);
    }
    for (const std::string& text : options.flags) {
        applyFlag(lookup, text, story);
    }
    for (const std::string& text : options.reached) {
        applyReached(lookup, text, story);
    }
    if (options.seed) {
        engine.seedRandom(*options.seed);
    }
}

// The page index to build: the paragraph's (its number + 1), or the one --page gives.
int pageIndexToBuild(const DumpOptions& options, const StoryLookup& lookup) {
    if (options.paragraph.empty() && !options.page) {
        failWith("give a paragraph (a number from 0 to 530 or a name) or --page N");
    }
    if (!options.paragraph.empty() && options.page) {
        failWith("give a paragraph or --page, not both");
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

// What a built page is read from: the page machinery that built it, the targets its
// navigation holds, and the first message and sound of its build.
struct BuiltPage {
    ReaderPage& page;
    const NavTarget& next;
    const NavTarget& prev;
    HeadlessPlatform& platform;
    std::size_t firstMessage = 0;
    std::size_t firstSound = 0;
};

json pageJson(const CompiledBook& book, int pageIndex, const BuiltPage& built,
              const StoryBaseline& before) {
    const int paragraph = pageIndex - 1;
    return {{"page", pageIndex},
            {"paragraph", paragraph},
            {"paragraphName", paragraphNameJson(book.names(), paragraph)},
            {"items", itemsJson(built.page.items)},
            {"buttons", buttonsJson(built.page.controls)},
            {"answerBoxes", answerBoxesJson(built.page.controls)},
            {"hotwords", hotwordsJson(built.page.engine)},
            {"next", targetJson(built.next)},
            {"prev", targetJson(built.prev)},
            {"messages", messagesJson(built.platform, built.firstMessage)},
            {"sounds", soundsJson(built.platform, built.firstSound)},
            {"variables", changedVariablesJson(before, built.page.story)},
            {"restartPoints", changedRestartPointsJson(before, built.page.story)}};
}

void printPage(const DumpOptions& options, const CompiledBook& book, int pageIndex,
               const BuiltPage& built, const StoryBaseline& before, const ToolConsole& console) {
    if (options.text) {
        const Terminal terminal(console);
        console.out << eventLines(built.platform, built.firstMessage, built.firstSound)
                    << pageTranscript(built.page.items, built.page.controls, built.platform, book,
                                      terminal.style())
                           .text;
        return;
    }
    json page = pageJson(book, pageIndex, built, before);
    if (!options.layout.empty()) {
        addLayoutJson(page, built.platform, built.page.scroller);
    }
    // Every text of the book is converted to UTF-8 (PageJson); a byte that still is no UTF-8
    // would be shown as a replacement character rather than end the dump.
    console.out << page.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

// A paragraph's page, built alone the way the reader builds it.
void dumpParagraph(const DumpOptions& options, const CompiledBook& book, const StoryLookup& lookup,
                   int pageIndex, const ToolConsole& console) {
    auto harness = std::make_unique<HeadlessPage>(book.book());
    for (const PictureResource& picture : book.pictures()) {
        harness->platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
    applyOptions(options, lookup, harness->story, harness->engine);
    if (options.mainPage) {
        harness->navigation.setMainPage(*options.mainPage);
    }
    const StoryBaseline before(harness->story);
    if (const std::optional<Size> client = layoutClient(options)) {
        harness->showPage(pageIndex, client->width, client->height);
    } else {
        harness->rebuild(pageIndex);
    }
    // HeadlessPage composes a ReaderPage of its own; its parts are the page's.
    ReaderPage& page = harness->readerPage();
    printPage(options, book, pageIndex,
              {page, harness->navigation.nextTarget(), harness->navigation.prevTarget(),
               harness->platform},
              before, console);
}

// The Information Screen and the hints page, which the reader builds itself when their
// paragraphs have no text: built by the whole reader, its own navigation deciding what the page
// is, once the reader has started (the splash pages it shows first are left, and what they
// showed or played is not the page's).
void dumpThroughReader(const DumpOptions& options, const CompiledBook& book,
                       const StoryLookup& lookup, int pageIndex, const ToolConsole& console) {
    const TemporaryFolder folder("velmora-dump", "the progress file");
    auto run = std::make_unique<HeadlessReader>(book, folder.path());
    if (const std::optional<Size> client = layoutClient(options)) {
        run->platform.setClientSize(client->width, client->height);
    }
    if (!run->reader.startUp()) {
        throw std::runtime_error("the reader did not start");
    }
    ReaderPage& page = run->reader.page();
    applyOptions(options, lookup, page.story, page.engine);
    if (options.mainPage) {
        run->reader.state().mainPage = static_cast<std::int16_t>(*options.mainPage);
    }
    const StoryBaseline before(page.story);
    const std::size_t firstMessage = run->platform.messageBoxes().size();
    const std::size_t firstSound = run->platform.sounds().size();
    run->reader.navigation().leaveBuiltInPages();
    run->reader.navigation().openSidePage(pageIndex);
    const ReaderState& state = run->reader.state();
    printPage(options, book, pageIndex,
              {page, state.nextTarget, state.prevTarget, run->platform, firstMessage, firstSound},
              before, console);
}

void runDump(const DumpOptions& options, const ToolConsole& console) {
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    const StoryLookup lookup(*book);
    const int pageIndex = pageIndexToBuild(options, lookup);
    if (pageIndex == kInformationPage || pageIndex == kHintsPage) {
        dumpThroughReader(options, *book, lookup, pageIndex, console);
    } else {
        dumpParagraph(options, *book, lookup, pageIndex, console);
    }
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
        runReportingFailures(console.err, "dump", [&] {
            try {
                runDump(*options, console);
            } catch (const BadDumpOption& bad) {
                console.err << "velmora dump: " << bad.what() << "\n";
                throw CLI::RuntimeError(kExitBadCommand);
            }
        });
    });
}

}  // namespace velmora
