// What of a reader state can still matter, so that the state search (tools/explore/
// StateSearch.h) stores two states that differ only in the rest as one. Worked out once per
// book from the engine's own record of every page (the checker builds each page and the parts
// its build skips, tools/checker/PageChecker.h) and from where every page leads
// (tools/checker/BookLinks.h); nothing here reads the markup.
//
// A variable is live on a page, in the section it is shown in, when that page or one that a
// way from it can reach names it (reads it, or changes it from its old value): its flag and
// value bytes are cleared elsewhere. Only a restart button brings a variable's old value back
// from a snapshot, so ways through restart buttons carry no variable: the snapshot does. A
// restart point (reached, paragraph, snapshot) is kept only while a restart button for it can
// still be reached, and only once it is reached; its snapshot keeps only what is live on its
// paragraph, where the button leads. A side page also keeps what its main section's page needs,
// where Rtrn leads. An ending shown in the main section leads nowhere: what its build reads
// only decides the text it shows, so nothing is kept there, unless a build of the page or of
// a branch of it shows a message (then what it names is kept). The menu's own built pages (an
// RESTART screen, Information Screen or hints page without text of the book's) count as naming
// every variable and restart point.
//
// Random values a page draws are branched by the search only when something can read them:
// the page itself after drawing, or a page that can come later.
//
// And values of a live variable that no test to come can tell apart are stored as one
// (tools/explore/ValueClasses.h), unless that is turned off.
#pragma once

#include <bitset>
#include <cstddef>
#include <memory>
#include <vector>

#include "tools/compiler/BookCompiler.h"
#include "tools/explore/ReaderSnapshot.h"

namespace velmora {

using VariableSet = std::bitset<kVariableCount>;
using RestartSet = std::bitset<kRestartPointCount>;

class ValueClasses;

class StateReduction {
  public:
    explicit StateReduction(const CompiledBook& book, bool mergeValues = true);
    ~StateReduction();
    StateReduction(const StateReduction&) = delete;
    StateReduction& operator=(const StateReduction&) = delete;

    // Clears the bytes of the snapshot that nothing to come can read.
    void reduce(ReaderSnapshot& snapshot) const;
    // Whether a value the state's page draws as it is built can be read.
    bool drawsMatter(const ReaderSnapshot& snapshot) const;

    // The variables live when a page is about to be built in that section.
    VariableSet liveVariables(int paragraph, bool inMainSection) const;
    RestartSet liveRestarts(int paragraph, bool inMainSection) const;

  private:
    struct Node {
        VariableSet variables;  // live on entry
        VariableSet later;      // live on some page that comes next
        RestartSet restarts;
    };
    static std::size_t nodeOf(int paragraph, bool inMainSection);
    bool known(int paragraph) const { return paragraph >= 0 && paragraph < kParagraphCount; }
    // The live sets of a state: its page's, and on the side its main section page's too.
    Node liveOf(const ReaderSnapshot& snapshot) const;

    std::vector<Node> nodes_;               // 2 per paragraph: on the side, in the main section
    std::vector<VariableSet> named_;        // per paragraph: what its builds read
    std::vector<VariableSet> drawn_;        // per paragraph: what its build draws at random
    std::unique_ptr<ValueClasses> values_;  // null when values are not merged
};

}  // namespace velmora
