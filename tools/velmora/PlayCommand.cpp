// `velmora play SRC [--script FILE] [--dir DIR] [--seed S]`: runs the whole reader over a book's
// source on the headless backend. With a script it is driven by the script, one command a
// line: menu and bar commands, clicks, typed answers, keys, splash-timer ticks, answers to
// Yes/No boxes, JSON dumps of the page on screen, and a normal close that saves the progress
// file (the script's lines are read by tools/script/PlayScript.h). Without one it is played
// from the terminal (tools/velmora/TerminalPlayer.h).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "progress/ProgressFile.h"
#include "progress/ProgressImage.h"
#include "shell/NavigationBar.h"
#include "shell/ReaderNavigation.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/compiler/BookNames.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/harness/TemporaryFolder.h"
#include "tools/preview/StoryLookup.h"
#include "tools/script/PlayScript.h"
#include "tools/velmora/PageJson.h"
#include "tools/velmora/PageTranscript.h"
#include "tools/velmora/StoryAssignment.h"
#include "tools/velmora/Subcommands.h"
#include "tools/velmora/Terminal.h"
#include "tools/velmora/TerminalPlayer.h"

namespace velmora {

namespace {

using json = OrderedJson;

struct PlayOptions {
    std::filesystem::path source;
    std::filesystem::path script;       // empty: played from the terminal
    std::filesystem::path folder;       // empty: a temporary folder
    std::optional<std::uint32_t> seed;  // none: seeded from the tick count, as the reader does
    std::string start;                  // a paragraph to start at (number or name), or empty
    std::vector<std::string> sets;      // NAME=VALUE: story variables set at start-up
};

// What ends a run early: the lines for standard error and the exit code.
struct PlayFailure {
    std::string lines;
    int exitCode = kExitProblems;
};

[[noreturn]] void failWith(const std::string& message, int exitCode) {
    throw PlayFailure{"velmora play: " + message + "\n", exitCode};
}

// A mistake in the script: `script:LINE: message`, and nothing is saved.
[[noreturn]] void badLine(const std::filesystem::path& script, int line,
                          const std::string& message) {
    throw PlayFailure{script.string() + ":" + std::to_string(line) + ": " + message + "\n",
                      kExitBadCommand};
}

// The whole script, checked line by line before anything runs.
std::vector<NumberedStep> readScript(const std::filesystem::path& script) {
    std::ifstream in(script, std::ios::binary);
    if (!in || std::filesystem::is_directory(script)) {
        failWith("cannot read the script '" + script.string() + "'", kExitBadCommand);
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        failWith("cannot read the script '" + script.string() + "'", kExitBadCommand);
    }
    ParsedScript parsed = parsePlayScript(text);
    if (parsed.error) {
        badLine(script, parsed.error->line,
                parsed.error->message +
                    didYouMean(closeMatches(parsed.error->unknownCommand, scriptCommandNames())));
    }
    return std::move(parsed.steps);
}

// The story state the reader starts from: what the progress file in `folder` restores, read
// before the reader opens it, so that the changes the first page makes are reported too.
std::unique_ptr<StoryDatabase> loadedStory(const Book& book, const std::filesystem::path& folder) {
    auto story = std::make_unique<StoryDatabase>(book);
    auto image = std::make_unique<ProgressImage>();
    std::ifstream in(folder / ProgressFile::kFileName, std::ios::binary);
    in.read(reinterpret_cast<char*>(image->data()), kProgressImageSize);
    restoreProgress(*image, static_cast<int>(in.gcount()), *story);
    return story;
}

// Runs the script's lines on a started reader.
class ScriptPlayer {
  public:
    ScriptPlayer(HeadlessReader& run, const std::filesystem::path& script,
                 StoryDatabase& startState, const CompiledBook& book, std::ostream& out)
        : run_(run),
          platform_(run.platform),
          script_(script),
          baseline_(startState),
          book_(book),
          names_(book.names()),
          out_(out) {
        run_.reader.page().engine.setObserver(&rolls_);
    }
    ~ScriptPlayer() { run_.reader.page().engine.setObserver(nullptr); }
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    void play(const NumberedStep& line) {
        if (quit_) {
            // Only the menu's Exit gets here: a line after `quit` is refused before the run.
            badLine(script_, line.line, "the reader has closed: nothing can follow");
        }
        handOverAnswer();
        const std::size_t boxesBefore = platform_.messageBoxes().size();
        perform(line.step, line.line);
        if (quit_) {
            return;
        }
        platform_.runPostedMessages();
        takeUsedAnswer(boxesBefore);
        if (!platform_.windowExists()) {
            quit();  // the menu's Exit closed the window: the reader ends as on `quit`
        }
    }

  private:
    void perform(const ScriptStep& step, int line) {
        switch (step.action) {
            case ScriptAction::Command:
                run_.reader.onCommand(step.id, 0);
                break;
            case ScriptAction::Click:
                if (!platform_.click(step.id)) {
                    fail(line, whyNotClicked(step.id));
                }
                break;
            case ScriptAction::Answer:
                answer(step, line);
                break;
            case ScriptAction::Key:
                platform_.pressKey(0, step.key);
                break;
            case ScriptAction::Timer:
                if (!platform_.fireTimer(kSplashTimer)) {
                    fail(line, "no timer is set");
                }
                break;
            case ScriptAction::Yes:
                answers_.push_back(MessageBoxAnswer::Yes);
                break;
            case ScriptAction::No:
                answers_.push_back(MessageBoxAnswer::No);
                break;
            case ScriptAction::Dump:
                if (step.asText) {
                    dumpText();
                } else {
                    dump();
                }
                break;
            case ScriptAction::Quit:
                quit();
                break;
            case ScriptAction::Seed:
                // What the next rolls show: the state search writes one before each roll.
                run_.reader.page().engine.seedRandom(step.seed);
                break;
        }
    }

    // A button the layout hid below the window's lower edge is there, but out of reach until
    // the page is scrolled to it.
    std::string whyNotClicked(int id) const {
        const ControlRecord* control = platform_.control(id);
        if (control != nullptr && control->enabled && !control->visible &&
            control->settings.kind != ControlKind::AnswerBox) {
            return "button " + std::to_string(id) +
                   " is below the window's lower edge, hidden until the page is scrolled to it: "
                   "put 'key End' (or 'key PageDown') before the click";
        }
        return "no live, visible and enabled button " + std::to_string(id) + " on the page";
    }

    void answer(const ScriptStep& step, int line) {
        const ControlRecord* box = platform_.control(step.id);
        if (box == nullptr || box->settings.kind != ControlKind::AnswerBox) {
            fail(line, "no answer box " + std::to_string(step.id) + " on the page");
        }
        // The script is UTF-8; the book compares answers in its own character set.
        platform_.type(step.id, compiler::typedToWindows1252(step.text));
        platform_.pressKey(step.id, Key::Enter);
    }

    void quit() {
        run_.quit();
        quit_ = true;
    }

    // The headless backend answers its message boxes from a script, whatever their buttons.
    // The answer queued for the next Yes/No box is handed over one line at a time and taken
    // off the queue once a Yes/No box has used it.
    void handOverAnswer() {
        if (answers_.empty()) {
            platform_.scriptMessageBoxAnswers({});
        } else {
            platform_.scriptMessageBoxAnswers({answers_.front()});
        }
    }
    void takeUsedAnswer(std::size_t boxesBefore) {
        const std::vector<MessageBoxRecord>& boxes = platform_.messageBoxes();
        for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
            if (boxes[i].buttons == MessageBoxButtons::YesNo && !answers_.empty()) {
                answers_.pop_front();
                return;
            }
        }
    }

    bool enabled(int commandId) const {
        const ControlRecord* control = platform_.control(commandId);
        return control != nullptr && control->enabled;
    }

    // The text of the page's first title, or null.
    static json titleJson(const PageItemList& items) {
        for (int i = 0; i < items.count(); ++i) {
            if (items.item(i).kind == PageItemKind::Title) {
                return compiler::windows1252ToUtf8(items.item(i).text);
            }
        }
        return nullptr;
    }

    void dump() {
        const ReaderState& state = run_.reader.state();
        ReaderPage& page = run_.reader.page();
        json out = {{"currentPage", state.currentPage},
                    {"mainPage", state.mainPage},
                    {"inMainSection", state.inMainSection},
                    {"returnEnabled", enabled(kReturnCommand)},
                    {"nextEnabled", enabled(kNextCommand)},
                    {"prevEnabled", enabled(kPrevCommand)},
                    {"pageTitle", titleJson(page.items)},
                    {"items", itemsJson(page.items)},
                    {"buttons", buttonsJson(page.controls, &platform_)},
                    {"answerBoxes", answerBoxesJson(page.controls)},
                    {"hotwords", hotwordsJson(page.engine)},
                    {"next", targetJson(state.nextTarget)},
                    {"prev", targetJson(state.prevTarget)},
                    {"messages", messagesJson(platform_, messagesReported_)},
                    {"sounds", soundsJson(platform_, soundsReported_)},
                    {"variables", changedVariablesJson(baseline_, page.story)},
                    {"restartPoints", changedRestartPointsJson(baseline_, page.story)}};
        out["paragraph"] = state.currentPage - 1;
        out["paragraphName"] = paragraphNameJson(names_, state.currentPage - 1);
        addLayoutJson(out, platform_, page.scroller);
        messagesReported_ = platform_.messageBoxes().size();
        soundsReported_ = platform_.sounds().size();
        rolls_.rolls.clear();
        // Every text of the book is converted to UTF-8 above; a byte that still is no UTF-8
        // would be shown as a replacement character rather than end the play.
        out_ << out.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    }

    // The page on screen as the terminal shows it, after the rolls, messages and sounds since
    // the previous dump.
    void dumpText() {
        ReaderPage& page = run_.reader.page();
        std::string text =
            pageTranscript(page.items, page.controls, platform_, book_, TextStyle{}).text;
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        out_ << rollLines(rolls_.rolls, names_)
             << eventLines(platform_, messagesReported_, soundsReported_) << text;
        messagesReported_ = platform_.messageBoxes().size();
        soundsReported_ = platform_.sounds().size();
        rolls_.rolls.clear();
    }

    [[noreturn]] void fail(int line, const std::string& message) {
        badLine(script_, line, message);
    }

    HeadlessReader& run_;
    HeadlessPlatform& platform_;
    const std::filesystem::path& script_;
    StoryBaseline baseline_;
    const CompiledBook& book_;
    const BookNames& names_;
    std::ostream& out_;
    std::deque<MessageBoxAnswer> answers_;
    std::size_t messagesReported_ = 0;
    std::size_t soundsReported_ = 0;
    RollWatch rolls_;  // the rolls since the previous dump
    bool quit_ = false;
};

void startOrFail(HeadlessReader& run) {
    if (run.reader.startUp()) {
        return;
    }
    std::string lines;
    for (const MessageBoxRecord& box : run.platform.messageBoxes()) {
        lines += "velmora play: " + compiler::windows1252ToUtf8(box.text) + "\n";
    }
    throw PlayFailure{lines + "velmora play: the reader did not start\n", kExitProblems};
}

// After start-up: the seed, the variables --set gives, and the paragraph --start names, shown
// at once as the main section's page (the splash pages are left).
void prepare(const PlayOptions& options, const CompiledBook& book, HeadlessReader& run) {
    if (options.seed) {
        run.reader.page().engine.seedRandom(*options.seed);
    }
    const StoryLookup lookup(book);
    for (const std::string& text : options.sets) {
        if (const auto error = assignVariable(lookup, "--set", text, run.reader.page().story)) {
            failWith(*error, kExitBadCommand);
        }
    }
    if (options.start.empty()) {
        return;
    }
    const Lookup start = lookup.paragraph(options.start);
    if (!start.found()) {
        failWith("--start " + options.start + ": " + start.error, kExitBadCommand);
    }
    run.reader.navigation().leaveBuiltInPages();
    run.reader.navigation().goToPage(start.number + 1, NavigationMode::IntoMainSection);
}

void playScript(const PlayOptions& options, const std::filesystem::path& folder,
                const CompiledBook& book, const std::vector<NumberedStep>& lines,
                std::ostream& out) {
    const std::unique_ptr<StoryDatabase> loaded = loadedStory(book.book(), folder);
    auto run = std::make_unique<HeadlessReader>(book, folder);
    startOrFail(*run);
    prepare(options, book, *run);
    ScriptPlayer player(*run, options.script, *loaded, book, out);
    for (const NumberedStep& line : lines) {
        player.play(line);
    }
}

void playInTerminal(const PlayOptions& options, const std::filesystem::path& folder,
                    const CompiledBook& book, const ToolConsole& console) {
    auto run = std::make_unique<HeadlessReader>(book, folder);
    run->platform.setClientSize(HeadlessWindow::kDefaultClientWidth, TerminalPlayer::kWindowHeight);
    startOrFail(*run);
    prepare(options, book, *run);
    Terminal terminal(console);
    TerminalPlayer(*run, book, terminal).play();
}

void playIn(const PlayOptions& options, const std::filesystem::path& folder,
            const CompiledBook& book, const std::vector<NumberedStep>& lines,
            const ToolConsole& console) {
    if (options.script.empty()) {
        playInTerminal(options, folder, book, console);
    } else {
        playScript(options, folder, book, lines, console.out);
    }
}

void runPlay(const PlayOptions& options, const ToolConsole& console) {
    const std::vector<NumberedStep> lines =
        options.script.empty() ? std::vector<NumberedStep>() : readScript(options.script);
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    if (!options.folder.empty()) {
        playIn(options, options.folder, *book, lines, console);
        return;
    }
    const TemporaryFolder folder("velmora-play", "the progress file");
    playIn(options, folder.path(), *book, lines, console);
}

}  // namespace

void addPlayCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand(
        "play", "Play a book's source in the terminal, or drive the reader from a script");
    addSourceOption(*play, options->source);
    play->add_option("--script", options->script,
                     "The script, one command a line (default: play in the terminal)");
    play->add_option("--dir", options->folder,
                     "Folder of the progress file (default: a temporary folder, removed after)");
    addSeedOption(*play, options->seed,
                  "Seed of the random generator (default: the tick count, 0 on this backend)");
    play->add_option("--start", options->start,
                     "Start at this paragraph (number or name), past the splash pages");
    play->add_option("--set", options->sets,
                     "V=X: story variable V (number or name) holds X at the start");
    play->callback([options, &console] {
        runReportingFailures(console.err, "play", [&] {
            try {
                runPlay(*options, console);
            } catch (const PlayFailure& failure) {
                console.err << failure.lines;
                throw CLI::RuntimeError(failure.exitCode);
            }
        });
    });
}

}  // namespace velmora
