// Checks one paragraph: builds its page in the fresh state of a new reader and hears what the
// engine meets (PageRun), then builds again what that build left unread (probes), and keeps
// what the book-wide rules need (PageFacts).
//
// Why probes: the engine never looks inside a block that its condition skips, never evaluates
// an `o` after a branch was taken, stops a `u` whose restart point is not reached before its
// label, and jumps over the group after a decided `&` or `|`. Rather than reading those parts
// a second way, the checker hands each of them to the same engine once more: a skipped block
// is built as a text of its own (in the title mode it began in), an `u` with every restart
// point reached, an unevaluated `o` or a jumped group as a condition of its own. So every
// command of a page is run by the engine at least once, and every finding keeps coming from the
// engine's rules. Messages that a probe's build shows are faults of the page in the states
// that show that part.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "markup/MarkupCommand.h"
#include "page/PageItems.h"
#include "tools/checker/Finding.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora::checker {

// A part of a page that the engine left unread, to be built again.
struct Probe {
    enum class Kind { Text, Condition };
    Kind kind = Kind::Text;
    // Text: the stretch [start, end) of the paragraph text. Condition: `start` is the offset of
    // the command's letter, `command` the command text (letter first).
    int start = 0;
    int end = 0;
    std::string command;
    int at = 0;  // Condition: where faults of the whole condition are told
    bool titleMode = false;
    bool restartPointsReached = false;
    bool insideBlock = false;  // the stretch is a block's content, closed by its `}`
    std::string when;          // when a reader meets this part, said with its messages
};

// What the book-wide rules need from one page.
struct PageFacts {
    struct Command {
        std::optional<MarkupCommand> command;  // none for a letter that is no command
        int offset = 0;                        // of its `<`
    };
    // A command that does nothing, with its letter as written (NUL for `<>`).
    struct WithoutEffect {
        char letter = 0;
        int offset = 0;
    };
    struct Target {
        std::optional<MarkupCommand> command;
        int paragraph = 0;
        int offset = 0;
    };
    struct RestartUse {
        std::optional<MarkupCommand> command;  // RecordRestart or RestartButton
        int point = 0;
        int offset = 0;
    };
    // A variable changed while the page is built (not by a button).
    struct Change {
        MarkupCommand command = MarkupCommand::SetValue;
        int variable = 0;
        int offset = 0;       // of its `<`
        int block = -1;       // the `{` of the block it stands in, -1 for none
        bool random = false;  // `<R %v z>`: draws a new value each time
    };
    // How a build (or a button it makes) uses a variable's value, as the engine tells it: the
    // state search merges values that nothing to come can tell apart
    // (tools/explore/ValueClasses.h).
    struct ValueUse {
        enum class Kind : std::uint8_t {
            Test,     // `op` = x y against the number `amount`, or X: the flag
            Read,     // read whole: compared with another variable, copied, added to another
            Set,      // assigned a number, another's value or a random value
            Add,      // `amount` added (a number), or `op` '%' for another variable's value
            FlagSet,  // N or Q: the flag byte (for a number variable its low byte)
        };
        Kind kind = Kind::Read;
        int variable = 0;
        char op = 0;
        std::int32_t amount = 0;
    };
    // Any block, nested ones too, and the text of the command that decides it.
    struct BlockCondition {
        int offset = 0;  // of its `{`
        std::string condition;
    };
    // A block of the page's own text (not one inside a block) and the command that decides
    // it (O o E u), as the scanner met them: the story map shows each branch with its
    // condition.
    struct Block {
        std::string command;     // the deciding command's text, letter first: "O (X %0)"
        int commandOffset = 0;   // of its `<`
        int open = 0;            // of the `{`
        int close = -1;          // of the `}`; -1 when the block is never closed
        bool titleMode = false;  // at the `{`
    };
    std::vector<Command> commands;
    std::vector<Block> blocks;
    std::vector<WithoutEffect> withoutEffect;
    std::vector<Change> changes;
    std::vector<BlockCondition> blockConditions;
    std::vector<std::pair<int, int>> conditionTests;  // variable, offset
    std::set<int> flagsSet;                           // by <N>, also as a button
    std::set<int> picturesShown;
    std::set<int> soundsPlayed;
    bool showsNothing = false;  // its build in a new reader's state makes no piece of a page
    std::vector<Target> targets;
    std::vector<RestartUse> restartUses;
    std::vector<std::pair<int, int>> variableUses;  // variable, offset
    // Every variable of the table whose bytes the engine read or wrote, once per time it was
    // named: a command's %v, a condition's operand, also where a fault was told and the lists
    // above leave it out. A page that shows a message names variable 0 too: a condition whose
    // operand stack runs empty reads variable 0 unobserved. The state search keeps a variable
    // only while some page that can still come names it (tools/explore/StateReduction.h).
    std::vector<int> variablesNamed;
    bool showsMessage = false;  // some build of the page or of a part it skipped shows one
    std::vector<ValueUse> valueUses;
};

class PageChecker {
  public:
    PageChecker(const CompiledBook& book, int paragraph, std::vector<Finding>& findings);

    // Builds the page and its probes; reports what they show.
    void check();
    const PageFacts& facts() const { return facts_; }
    // The words of the text runs the builds of the page and of its skipped blocks made.
    int proseWords() const { return proseWords_; }

    // --- for the runs ------------------------------------------------------------------
    const Book& book() const { return book_.book(); }
    const CompiledBook& compiledBook() const { return book_; }
    const BookNames& names() const { return book_.names(); }
    const std::string& text() const { return text_; }
    int paragraph() const { return paragraph_; }
    PageFacts& facts() { return facts_; }
    void addProbe(Probe probe) { probes_.push_back(std::move(probe)); }
    // A finding at an offset of the paragraph text; the same one twice is kept once.
    // A message box is always reported: a reader would see it, whatever caused it.
    void report(Severity severity, int offset, const char* rule, const std::string& message,
                bool suppressible = true);
    // Findings from `from` to `to` (offsets) are not reported: one fault already said there
    // would make the engine meet many others.
    void suppress(int from, int to) { suppressed_.emplace_back(from, to); }

  private:
    void runPage();
    void runProbe(const Probe& probe);
    void countProseWords(const PageItemList& items);
    void removeRepeats();
    void reportCommandOrder();

    const CompiledBook& book_;
    int paragraph_;
    std::vector<Finding>& findings_;
    std::string text_;
    PageFacts facts_;
    std::vector<Probe> probes_;
    int proseWords_ = 0;
    std::set<std::tuple<int, std::string, std::string>> reported_;
    std::vector<std::pair<int, int>> suppressed_;
};

// The facts of every page with text, as the checker collects them (findings dropped); a page
// without text has empty facts.
std::vector<PageFacts> allPageFacts(const CompiledBook& book);

}  // namespace velmora::checker
