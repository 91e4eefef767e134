#include "tools/velmora/TerminalPlayer.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "shell/NavigationBar.h"
#include "shell/ReaderNavigation.h"
#include "tools/compiler/BookNames.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/script/ParseNumber.h"
#include "tools/velmora/StoryAssignment.h"

namespace velmora {

namespace {

// Where a command goes: a button of the navigation bar (which may be disabled), an item of the
// menu, or the player itself.
enum class CommandPlace { Bar, Menu, Player };

struct TerminalCommand {
    std::string_view name;
    CommandPlace place;
    int commandId;  // Bar and Menu
};

constexpr TerminalCommand kCommands[] = {
    {"next", CommandPlace::Bar, kNextCommand},
    {"prev", CommandPlace::Bar, kPrevCommand},
    {"back", CommandPlace::Bar, kReturnCommand},
    {"info", CommandPlace::Bar, kInformationCommand},
    {"restart", CommandPlace::Bar, kRestartScreenCommand},
    {"help", CommandPlace::Bar, kHelpCommand},
    {"sounds", CommandPlace::Menu, kSoundsCommand},
    {"about", CommandPlace::Menu, kAboutCommand},
    {"objective", CommandPlace::Menu, kObjectiveCommand},
    {"hints", CommandPlace::Menu, kHintsCommand},
    {"credits", CommandPlace::Menu, kCreditsCommand},
    {"beginning", CommandPlace::Menu, kStartOverCommand},
    {"look", CommandPlace::Player, 0},
    {"vars", CommandPlace::Player, 0},
    {"set", CommandPlace::Player, 0},
    {"goto", CommandPlace::Player, 0},
    {"where", CommandPlace::Player, 0},
    {"quit", CommandPlace::Player, 0},
};

constexpr const char* kHelpText =
    "Type a choice's number to click it, or a command:\n"
    "  next, prev, back    the navigation bar's Next, Prev and Rtrn\n"
    "  info, restart       the Information Screen, the RESTART screen\n"
    "  help                the reader's instructions and this list\n"
    "  sounds, about, objective, hints, credits\n"
    "                      the pages of the menu\n"
    "  beginning           start the story again (asks first)\n"
    "  look                show the page again\n"
    "  where               the paragraph on screen, by number and name\n"
    "  vars                the story variables and their values\n"
    "  set NAME=VALUE      give a variable a value, and build the page again\n"
    "  goto PARAGRAPH      show a paragraph (a number or a name)\n"
    "  quit                save the progress and stop\n"
    "Enter alone goes on: past a splash page, or to the Next page.\n"
    "On a page with an answer box (prompt '? ') the line typed is the answer;\n"
    "start a line with : for a command or a choice there (:back, :1).\n";

// Declining a box of the reader leaves everything as it was (the reader asks Yes/No only before
// Start over). So a step runs first with every box answered No (an OK box ignores its answer),
// and only when the person says yes to a Yes/No box it showed is the step run again with that
// answer. A step shows far fewer boxes than this before its Yes/No box.
constexpr std::size_t kDeclinedBoxes = 64;

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return out;
}

// Which numbers of the die chose the outcome: "13 to 20", or "only 20".
std::string numbersOf(const DiceRoll& roll) {
    if (roll.lowest == roll.highest) {
        return "only " + std::to_string(roll.lowest);
    }
    return std::to_string(roll.lowest) + " to " + std::to_string(roll.highest);
}

// The outcome as the book's format names it: a chance is rolled within or past, a percentage
// falls in one of its bands or in the rest.
std::string outcomeOf(const DiceRoll& roll) {
    const bool last = roll.outcome >= roll.bands;
    if (roll.kind == HotwordKind::Chance) {
        return last ? "past the chance" : "within the chance";
    }
    if (last) {
        return "the rest";
    }
    return "band " + std::to_string(roll.outcome + 1) + " of " + std::to_string(roll.bands);
}

const TerminalCommand* findCommand(std::string_view word) {
    const std::string name = lowered(word);
    for (const TerminalCommand& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace

std::string rollLines(const std::vector<DiceRoll>& rolls, const BookNames& names) {
    std::string out;
    for (const DiceRoll& roll : rolls) {
        out += "(rolled " + std::to_string(roll.number) + " of " + std::to_string(roll.sides) +
               ": " + outcomeOf(roll) + ", " + numbersOf(roll) + ", leads to paragraph " +
               names.paragraphLabel(roll.target) + ")\n";
    }
    return out;
}

TerminalPlayer::TerminalPlayer(HeadlessReader& run, const CompiledBook& book, Terminal& terminal)
    : run_(run),
      platform_(run.platform),
      book_(book),
      terminal_(terminal),
      lookup_(book),
      endings_(book) {
    run_.reader.page().engine.setObserver(&rolls_);
}

TerminalPlayer::~TerminalPlayer() {
    run_.reader.page().engine.setObserver(nullptr);
}

void TerminalPlayer::play() {
    terminal_.out() << eventLines(platform_, 0, 0);
    readPage();
    printPage();
    while (platform_.windowExists()) {
        const bool answering = !page_.answerBoxCommands.empty();
        const std::optional<std::string> line = terminal_.readLine(answering ? "? " : "> ");
        if (!line || handle(*line) == Step::Quit) {
            break;
        }
    }
    run_.quit();
    terminal_.out().flush();
}

TerminalPlayer::Step TerminalPlayer::handle(std::string_view line) {
    // ':' (or the older '/') starts a command at an answer prompt, and may start one anywhere.
    const bool command = !line.empty() && (line.front() == ':' || line.front() == '/');
    if (!page_.answerBoxCommands.empty() && !command) {
        answer(std::string(line));
        return Step::GoOn;
    }
    if (command) {
        line.remove_prefix(1);
    }
    line = trimmed(line);
    if (line.empty()) {
        goOn();
    } else if (const auto number = parseNumber(line)) {
        choose(*number);
    } else {
        return runCommand(line);
    }
    return Step::GoOn;
}

// The commands' names, for "did you mean".
std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const TerminalCommand& command : kCommands) {
        names.emplace_back(command.name);
    }
    return names;
}

TerminalPlayer::Step TerminalPlayer::runCommand(std::string_view line) {
    const std::size_t blank = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, blank);
    const std::string_view rest = trimmed(line.substr(blank));
    const TerminalCommand* command = findCommand(word);
    if (command == nullptr) {
        const std::string guess = didYouMean(closeMatches(word, commandNames()));
        terminal_.out() << "There is no command '" << word << "'"
                        << (guess.empty() ? "; type help for the commands." : guess) << "\n";
        return Step::GoOn;
    }
    const bool takesWord = command->name == "set" || command->name == "goto";
    if (takesWord == rest.empty()) {
        terminal_.out() << (takesWord ? "'" + std::string(command->name) + "' needs a word after it"
                                      : "'" + std::string(command->name) + "' takes no words")
                        << "; type help for the commands.\n";
        return Step::GoOn;
    }
    switch (command->place) {
        case CommandPlace::Bar:
            clickBarButton(command->commandId, command->name);
            if (command->commandId == kHelpCommand) {
                printHelp();
            }
            break;
        case CommandPlace::Menu:
            perform([this, command] { run_.reader.onCommand(command->commandId, 0); });
            break;
        case CommandPlace::Player:
            if (command->name == "quit") {
                return Step::Quit;
            }
            if (command->name == "where") {
                printWhere();
            } else if (command->name == "vars") {
                printVariables();
            } else if (command->name == "set") {
                setVariable(rest);
            } else if (command->name == "goto") {
                goToParagraph(rest);
            } else {
                printPage();
            }
            break;
    }
    return Step::GoOn;
}

// "paragraph 14 stove", and the main page it returns to when a side page is up.
void TerminalPlayer::printWhere() const {
    const ReaderState& state = run_.reader.state();
    const BookNames& names = book_.names();
    terminal_.out() << "paragraph " << names.paragraphLabel(state.currentPage - 1);
    if (!state.inMainSection) {
        terminal_.out() << ", a side page (Rtrn returns to paragraph "
                        << names.paragraphLabel(state.mainPage - 1) << ")";
    }
    terminal_.out() << "\n";
}

// One line per variable the source declares: "7 owl = 2 friendly", and its flag when set.
void TerminalPlayer::printVariables() const {
    const StoryDatabase& story = run_.reader.page().story;
    for (int i = 0; i < kVariableCount; ++i) {
        if (book_.sourceMap().variableLines[static_cast<std::size_t>(i)] == 0) {
            continue;
        }
        const StoryVariable& variable = story.storyVariable(i);
        std::string label = book_.names().variableLabel(i);
        if (label == std::to_string(i) && *variable.name() != '\0') {
            label += " (" + compiler::windows1252ToUtf8(variable.name()) + ")";
        }
        terminal_.out() << label << " = " << valueDescription(lookup_, variable, i);
        if (variable.kind() != VariableKind::Number && variable.flag != 0) {
            terminal_.out() << ", flag set";
        }
        terminal_.out() << "\n";
    }
}

// The value is given to the state the page was entered with, and the page is built again
// from it, as the author's preview does.
void TerminalPlayer::setVariable(std::string_view assignment) {
    Reader& reader = run_.reader;
    reader.returnToPageEntry();
    if (const auto error = assignVariable(lookup_, "set", assignment, reader.page().story)) {
        terminal_.out() << *error << "\n";
        reader.rebuildPage();
        readPage();
        return;
    }
    perform([&reader] { reader.rebuildPage(); }, true);
}

// The paragraph is shown as the main section's page, the way a go-to button shows it.
void TerminalPlayer::goToParagraph(std::string_view paragraph) {
    const Lookup found = lookup_.paragraph(paragraph);
    if (!found.found()) {
        terminal_.out() << "goto " << paragraph << ": " << found.error << "\n";
        return;
    }
    // The reader makes the Information and hints pages itself when they have no text.
    const int page = found.number + 1;
    if (book_.book().paragraphs[found.number].block == -1 && page != kInformationPage &&
        page != kHintsPage) {
        terminal_.out() << "goto " << paragraph << ": paragraph " << found.number
                        << " has no text\n";
        return;
    }
    perform([this, &found] {
        run_.reader.navigation().leaveBuiltInPages();
        run_.reader.navigation().goToPage(found.number + 1, NavigationMode::IntoMainSection);
    });
}

void TerminalPlayer::clickBarButton(int commandId, std::string_view name) {
    const ControlRecord* button = platform_.control(commandId);
    if (button == nullptr || !button->enabled) {
        terminal_.out() << "'" << name << "' is not available on this page.\n";
        return;
    }
    perform([this, commandId] { platform_.click(commandId); });
}

void TerminalPlayer::choose(int number) {
    const int count = static_cast<int>(page_.choiceCommands.size());
    if (number < 1 || number > count) {
        if (count == 0) {
            terminal_.out() << "This page has no choices.\n";
        } else if (count == 1) {
            terminal_.out() << "There is no choice " << number << " on this page: choose 1.\n";
        } else {
            terminal_.out() << "There is no choice " << number << " on this page: choose 1 to "
                            << count << ".\n";
        }
        return;
    }
    const int commandId = page_.choiceCommands[static_cast<std::size_t>(number - 1)];
    const ControlRecord* control = platform_.control(commandId);
    // A check box changes only itself: the page is shown again to tell its new state.
    const bool checkBox = control != nullptr && control->settings.kind == ControlKind::CheckBox;
    perform(
        [this, commandId, number] {
            if (!platform_.click(commandId)) {
                terminal_.out() << "Choice " << number << " cannot be clicked now.\n";
            }
        },
        checkBox);
}

// The typed answer goes into the page's first answer box, and Enter in the box submits it.
void TerminalPlayer::answer(const std::string& text) {
    const int box = page_.answerBoxCommands.front();
    perform([this, box, &text] {
        platform_.type(box, compiler::typedToWindows1252(text));  // the terminal types UTF-8
        platform_.pressKey(box, Key::Enter);
    });
}

// Enter alone: the splash timer moves the splash pages on; elsewhere it is Next when Next
// leads somewhere.
void TerminalPlayer::goOn() {
    if (platform_.timerSet(kSplashTimer)) {
        perform([this] { platform_.fireTimer(kSplashTimer); });
        return;
    }
    const ControlRecord* next = platform_.control(kNextCommand);
    if (next != nullptr && next->enabled) {
        perform([this] { platform_.click(kNextCommand); });
        return;
    }
    terminal_.out() << "Type a choice's number or a command (help lists them).\n";
}

void TerminalPlayer::printHelp() const {
    terminal_.out() << "\n" << kHelpText;
}

void TerminalPlayer::perform(const std::function<void()>& step, bool showPage) {
    std::size_t firstBox = platform_.messageBoxes().size();
    std::size_t firstSound = platform_.sounds().size();
    const int paints = platform_.paintCount();
    rolls_.rolls.clear();
    platform_.scriptMessageBoxAnswers(
        std::vector<MessageBoxAnswer>(kDeclinedBoxes, MessageBoxAnswer::No));
    step();
    platform_.runPostedMessages();
    if (const auto asked = firstYesNoBox(firstBox)) {
        if (askYesNo(platform_.messageBoxes()[*asked])) {
            std::vector<MessageBoxAnswer> answers(*asked - firstBox, MessageBoxAnswer::Ok);
            answers.push_back(MessageBoxAnswer::Yes);
            answers.insert(answers.end(), kDeclinedBoxes, MessageBoxAnswer::No);
            firstBox = platform_.messageBoxes().size();
            firstSound = platform_.sounds().size();
            rolls_.rolls.clear();
            platform_.scriptMessageBoxAnswers(std::move(answers));
            step();
            platform_.runPostedMessages();
        }
    }
    platform_.scriptMessageBoxAnswers({});
    terminal_.out() << rollLines(rolls_.rolls, book_.names())
                    << eventLines(platform_, firstBox, firstSound);
    readPage();
    if (showPage || platform_.paintCount() != paints) {
        printPage();
    }
}

bool TerminalPlayer::askYesNo(const MessageBoxRecord& box) {
    const std::string prompt = box.text + " (yes/no) ";
    while (true) {
        const std::optional<std::string> line = terminal_.readLine(prompt);
        if (!line) {
            return false;
        }
        const std::string word = lowered(trimmed(*line));
        if (word == "y" || word == "yes") {
            return true;
        }
        if (word == "n" || word == "no") {
            return false;
        }
    }
}

std::optional<std::size_t> TerminalPlayer::firstYesNoBox(std::size_t from) const {
    const std::vector<MessageBoxRecord>& boxes = platform_.messageBoxes();
    for (std::size_t i = from; i < boxes.size(); ++i) {
        if (boxes[i].buttons == MessageBoxButtons::YesNo) {
            return i;
        }
    }
    return std::nullopt;
}

void TerminalPlayer::readPage() {
    ReaderPage& page = run_.reader.page();
    page_ = pageTranscript(page.items, page.controls, platform_, book_, terminal_.style());
}

void TerminalPlayer::printPage() {
    if (!platform_.windowExists()) {
        return;
    }
    terminal_.out() << "\n" << page_.text;
    if (platform_.timerSet(kSplashTimer)) {
        terminal_.out() << "(press Enter to go on)\n";
    }
    printEnding();
}

// A story page with no way on ends the story (tools/explore/StoryEndings.h).
void TerminalPlayer::printEnding() {
    const ReaderState& state = run_.reader.state();
    if (run_.reader.navigation().builtInPageOnScreen() != BuiltInPageCode::None ||
        !endings_.isEndingState(state.currentPage - 1, state.inMainSection)) {
        return;
    }
    terminal_.out() << "(this is an ending: type beginning to start the story again, or quit)\n";
}

}  // namespace velmora
