// `velmora play SRC [--script FILE] [--dir DIR] [--seed S]`: runs the whole reader over a book's
// source on the headless backend. With a script it is driven by the script, one command a
// line: menu and bar commands, clicks, typed answers, keys, splash-timer ticks, answers to
// Yes/No boxes, JSON dumps of the page on screen, and a normal close that saves the progress
// file. Without one it is played from the terminal (tools/velmora/TerminalPlayer.h).
#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "progress/ProgressFile.h"
#include "progress/ProgressImage.h"
#include "shell/NavigationBar.h"
#include "shell/ReaderNavigation.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/harness/TemporaryFolder.h"
#include "tools/velmora/PageJson.h"
#include "tools/velmora/ParseNumber.h"
#include "tools/velmora/Subcommands.h"
#include "tools/velmora/Terminal.h"
#include "tools/velmora/TerminalPlayer.h"

namespace velmora {

namespace {

using json = OrderedJson;

struct PlayOptions {
    std::filesystem::path source;
    std::filesystem::path script;  // empty: played from the terminal
    std::filesystem::path folder;  // empty: a temporary folder
    std::string seed;              // empty: seeded from the tick count, as the reader does
};

enum class ScriptAction { Command, Click, Answer, Key, Timer, Yes, No, Dump, Quit, Seed };

struct ScriptLine {
    int number = 0;  // in the script file, from 1
    ScriptAction action = ScriptAction::Dump;
    int id = 0;              // Command, Click, Answer
    std::uint32_t seed = 0;  // Seed
    Key key = Key::Other;
    std::string text;  // Answer
};

[[noreturn]] void failWith(const std::string& message, int exitCode) {
    std::cerr << "velmora play: " << message << "\n";
    throw CLI::RuntimeError(exitCode);
}

// A mistake in the script: `script:LINE: message`, and nothing is saved.
[[noreturn]] void badLine(const std::filesystem::path& script, int line,
                          const std::string& message) {
    std::cerr << script.string() << ":" << line << ": " << message << "\n";
    throw CLI::RuntimeError(kExitBadCommand);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the first word off `rest` (which stays trimmed) and returns it; "" when none is left.
std::string_view takeWord(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(0, end);
    rest = trimmed(rest.substr(end));
    return word;
}

struct KeyName {
    std::string_view name;
    Key key;
};

constexpr KeyName kKeyNames[] = {{"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
                                 {"Home", Key::Home},     {"End", Key::End},
                                 {"Up", Key::Up},         {"Down", Key::Down}};

struct ActionName {
    std::string_view name;
    ScriptAction action;
};

constexpr ActionName kActionNames[] = {
    {"command", ScriptAction::Command}, {"click", ScriptAction::Click},
    {"answer", ScriptAction::Answer},   {"key", ScriptAction::Key},
    {"timer", ScriptAction::Timer},     {"yes", ScriptAction::Yes},
    {"no", ScriptAction::No},           {"dump", ScriptAction::Dump},
    {"quit", ScriptAction::Quit},       {"seed", ScriptAction::Seed}};

// Reads the words of one script line after its command word.
class LineParser {
  public:
    LineParser(const std::filesystem::path& script, int number, std::string_view rest)
        : script_(script), number_(number), rest_(rest) {}

    int id(std::string_view command) {
        const std::string_view word = takeWord(rest_);
        if (word.empty()) {
            fail(std::string(command) + " needs an id");
        }
        const auto id = parseNumber(word);
        if (!id) {
            fail("bad number '" + std::string(word) + "'");
        }
        return *id;
    }
    std::uint32_t seed() {
        const std::string_view word = takeWord(rest_);
        const auto seed = parseNumber<std::uint32_t>(word);
        if (!seed) {
            fail("seed needs a number from 0 to 4294967295");
        }
        return *seed;
    }
    Key key() {
        const std::string_view word = takeWord(rest_);
        for (const KeyName& known : kKeyNames) {
            if (word == known.name) {
                return known.key;
            }
        }
        fail("unknown key '" + std::string(word) +
             "': use PageUp, PageDown, Home, End, Up or Down");
    }
    // Everything left on the line, blanks inside it included.
    std::string text() {
        if (rest_.empty()) {
            fail("answer needs a text after the answer box id");
        }
        return std::string(std::exchange(rest_, std::string_view()));
    }
    void end(std::string_view command) {
        if (!rest_.empty()) {
            fail("unexpected '" + std::string(rest_) + "' after " + std::string(command));
        }
    }
    [[noreturn]] void fail(const std::string& message) { badLine(script_, number_, message); }

  private:
    const std::filesystem::path& script_;
    int number_;
    std::string_view rest_;
};

ScriptLine parseLine(const std::filesystem::path& script, int number, std::string_view text) {
    std::string_view rest = trimmed(text);
    const std::string_view command = takeWord(rest);
    LineParser parser(script, number, rest);
    ScriptLine line;
    line.number = number;
    const ActionName* known = nullptr;
    for (const ActionName& name : kActionNames) {
        if (command == name.name) {
            known = &name;
        }
    }
    if (known == nullptr) {
        parser.fail("unknown command '" + std::string(command) + "'");
    }
    line.action = known->action;
    switch (line.action) {
        case ScriptAction::Command:
        case ScriptAction::Click:
            line.id = parser.id(command);
            break;
        case ScriptAction::Answer:
            line.id = parser.id(command);
            line.text = parser.text();
            break;
        case ScriptAction::Key:
            line.key = parser.key();
            break;
        case ScriptAction::Seed:
            line.seed = parser.seed();
            break;
        default:
            break;
    }
    parser.end(command);
    return line;
}

// The whole script, checked line by line before anything runs.
std::vector<ScriptLine> readScript(const std::filesystem::path& script) {
    std::ifstream in(script, std::ios::binary);
    if (!in || std::filesystem::is_directory(script)) {
        failWith("cannot read the script '" + script.string() + "'", kExitBadCommand);
    }
    std::vector<ScriptLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const std::string_view content = trimmed(text);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        if (!lines.empty() && lines.back().action == ScriptAction::Quit) {
            badLine(script, number,
                    "nothing can follow 'quit' (line " + std::to_string(lines.back().number) + ")");
        }
        lines.push_back(parseLine(script, number, content));
    }
    if (in.bad()) {
        failWith("cannot read the script '" + script.string() + "'", kExitBadCommand);
    }
    return lines;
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
                 StoryDatabase& startState, const BookNames& names)
        : run_(run),
          platform_(run.platform),
          script_(script),
          baseline_(startState),
          names_(names) {}

    void play(const ScriptLine& line) {
        if (quit_) {
            // Only the menu's Exit gets here: a line after `quit` is refused before the run.
            badLine(script_, line.number, "the reader has closed: nothing can follow");
        }
        handOverAnswer();
        const std::size_t boxesBefore = platform_.messageBoxes().size();
        perform(line);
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
    void perform(const ScriptLine& line) {
        switch (line.action) {
            case ScriptAction::Command:
                run_.reader.onCommand(line.id, 0);
                break;
            case ScriptAction::Click:
                if (!platform_.click(line.id)) {
                    fail(line, "no live, visible and enabled button " + std::to_string(line.id) +
                                   " on the page");
                }
                break;
            case ScriptAction::Answer:
                answer(line);
                break;
            case ScriptAction::Key:
                platform_.pressKey(0, line.key);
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
                dump();
                break;
            case ScriptAction::Quit:
                quit();
                break;
            case ScriptAction::Seed:
                // What the next rolls show: the state search writes one before each roll.
                run_.reader.page().engine.seedRandom(line.seed);
                break;
        }
    }

    void answer(const ScriptLine& line) {
        const ControlRecord* box = platform_.control(line.id);
        if (box == nullptr || box->settings.kind != ControlKind::AnswerBox) {
            fail(line, "no answer box " + std::to_string(line.id) + " on the page");
        }
        platform_.type(line.id, line.text);
        platform_.pressKey(line.id, Key::Enter);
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
                return items.item(i).text;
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
        // The book's text is 8-bit; bytes that are not UTF-8 are shown as replacement characters.
        std::cout << out.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    }

    [[noreturn]] void fail(const ScriptLine& line, const std::string& message) {
        badLine(script_, line.number, message);
    }

    HeadlessReader& run_;
    HeadlessPlatform& platform_;
    const std::filesystem::path& script_;
    StoryBaseline baseline_;
    const BookNames& names_;
    std::deque<MessageBoxAnswer> answers_;
    std::size_t messagesReported_ = 0;
    std::size_t soundsReported_ = 0;
    bool quit_ = false;
};

std::optional<std::uint32_t> parseSeed(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto seed = parseNumber<std::uint32_t>(text);
    if (!seed) {
        failWith("--seed '" + text + "' is not a number from 0 to 4294967295", kExitBadCommand);
    }
    return seed;
}

std::unique_ptr<CompiledBook> compileOrFail(const std::filesystem::path& source) {
    CompileResult result = compileBookFolder(source);
    if (!result.ok()) {
        for (const Diagnostic& diagnostic : result.diagnostics) {
            std::cerr << diagnostic.toString() << "\n";
        }
        throw CLI::RuntimeError(kExitProblems);
    }
    return std::move(result.book);
}

void startOrFail(HeadlessReader& run) {
    if (run.reader.startUp()) {
        return;
    }
    for (const MessageBoxRecord& box : run.platform.messageBoxes()) {
        std::cerr << "velmora play: " << box.text << "\n";
    }
    failWith("the reader did not start", kExitProblems);
}

void playScript(const PlayOptions& options, const std::filesystem::path& folder,
                const CompiledBook& book, const std::vector<ScriptLine>& lines,
                std::optional<std::uint32_t> seed) {
    const std::unique_ptr<StoryDatabase> loaded = loadedStory(book.book(), folder);
    auto run = std::make_unique<HeadlessReader>(book, folder);
    startOrFail(*run);
    if (seed) {
        run->reader.page().engine.seedRandom(*seed);
    }
    ScriptPlayer player(*run, options.script, *loaded, book.names());
    for (const ScriptLine& line : lines) {
        player.play(line);
    }
}

void playInTerminal(const std::filesystem::path& folder, const CompiledBook& book,
                    std::optional<std::uint32_t> seed) {
    auto run = std::make_unique<HeadlessReader>(book, folder);
    run->platform.setClientSize(HeadlessWindow::kDefaultClientWidth, TerminalPlayer::kWindowHeight);
    startOrFail(*run);
    if (seed) {
        run->reader.page().engine.seedRandom(*seed);
    }
    Terminal terminal;
    TerminalPlayer(*run, book, terminal).play();
}

void playIn(const PlayOptions& options, const std::filesystem::path& folder,
            const CompiledBook& book, const std::vector<ScriptLine>& lines,
            std::optional<std::uint32_t> seed) {
    if (options.script.empty()) {
        playInTerminal(folder, book, seed);
    } else {
        playScript(options, folder, book, lines, seed);
    }
}

void runPlay(const PlayOptions& options) {
    const std::optional<std::uint32_t> seed = parseSeed(options.seed);
    const std::vector<ScriptLine> lines =
        options.script.empty() ? std::vector<ScriptLine>() : readScript(options.script);
    const std::unique_ptr<CompiledBook> book = compileOrFail(options.source);
    if (!options.folder.empty()) {
        playIn(options, options.folder, *book, lines, seed);
        return;
    }
    const TemporaryFolder folder("velmora-play", "the progress file");
    playIn(options, folder.path(), *book, lines, seed);
}

}  // namespace

void addPlayCommand(CLI::App& app) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand(
        "play", "Play a book's source in the terminal, or drive the reader from a script");
    play->add_option("source", options->source, "Folder holding book.txt")
        ->required()
        ->check(CLI::ExistingDirectory);
    play->add_option("--script", options->script,
                     "The script, one command a line (default: play in the terminal)");
    play->add_option("--dir", options->folder,
                     "Folder of the progress file (default: a temporary folder, removed after)");
    play->add_option("--seed", options->seed,
                     "Seed of the random generator (default: the tick count, 0 on this backend)");
    play->callback([options] { runReportingFailures("play", [&] { runPlay(*options); }); });
}

}  // namespace velmora
