// `velmora play SRC` without a script: the whole reader on the headless backend, played from a
// terminal. Each page is printed as text (tools/velmora/PageTranscript.h); the reader types a
// choice's number, an answer, or a short command for the menu and the navigation bar, and
// every step goes to the reader as a click, a typed answer, a menu command or a timer tick.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/MarkupObserver.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/compiler/BookNames.h"
#include "tools/explore/StoryEndings.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/preview/StoryLookup.h"
#include "tools/velmora/PageTranscript.h"
#include "tools/velmora/Terminal.h"

namespace velmora {

// Keeps every roll of a chance or percentage hotword that the engine tells of.
class RollWatch final : public MarkupObserver {
  public:
    void diceRolled(const DiceRoll& roll) override { rolls.push_back(roll); }
    std::vector<DiceRoll> rolls;
};

// One line a roll: "(rolled 14 of 20: past the chance, 13 to 20, leads to paragraph 11)", or
// for a percentage "(rolled 37 of 100: band 2 of 3, 31 to 80, leads to paragraph 12 mill)".
std::string rollLines(const std::vector<DiceRoll>& rolls, const BookNames& names);

class TerminalPlayer {
  public:
    // A terminal shows a whole page at once, so the reader's window is made this tall: no
    // button of a page lies below its lower edge, where it would stay hidden until scrolled
    // to. Set it as the client height before the reader starts.
    static constexpr int kWindowHeight = 30000;

    // `run` has started; the book and the terminal outlive the player.
    // The player hears the reader's rolls while it lives.
    TerminalPlayer(HeadlessReader& run, const CompiledBook& book, Terminal& terminal);
    ~TerminalPlayer();
    TerminalPlayer(const TerminalPlayer&) = delete;
    TerminalPlayer& operator=(const TerminalPlayer&) = delete;

    // Shows the first page and plays until `quit`, the end of input or a closed window; then
    // closes the reader normally, which saves the progress file.
    void play();

  private:
    enum class Step { GoOn, Quit };

    Step handle(std::string_view line);
    Step runCommand(std::string_view line);
    void printVariables() const;
    void setVariable(std::string_view assignment);
    void goToParagraph(std::string_view paragraph);
    void choose(int number);
    void answer(const std::string& text);
    void goOn();
    void clickBarButton(int commandId, std::string_view name);
    void printHelp() const;
    void printWhere() const;

    // Runs a step on the reader and shows what it did: its messages and sounds, and the page
    // when it was built again (or always, with `showPage`).
    void perform(const std::function<void()>& step, bool showPage = false);
    bool askYesNo(const MessageBoxRecord& box);
    std::optional<std::size_t> firstYesNoBox(std::size_t from) const;
    void readPage();
    void printPage();
    void printEnding();

    HeadlessReader& run_;
    HeadlessPlatform& platform_;
    const CompiledBook& book_;
    Terminal& terminal_;
    PageTranscript page_;
    StoryLookup lookup_;
    StoryEndings endings_;
    RollWatch rolls_;
};

}  // namespace velmora
