// The moves layer under `velmora explore`, `verify` and `odds`: the whole reader on the
// headless backend (the one `velmora play` drives), what a reader can do on the page on
// screen, and doing it. What a page offers and where a click leads are always the engine's
// answer: nothing here reads the markup.
//
// A move's effect is caught as a ReaderSnapshot taken just before the page it leads to is
// built (the session stands between the platform and the reader and looks at each paint that
// rebuilds). restore() puts a snapshot back and builds its page, so a state can be left by
// each of its moves in turn.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "markup/Hotwords.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/explore/Move.h"
#include "tools/explore/ReaderSnapshot.h"

namespace velmora {

struct ReaderState;

// The reader's window: the usual size, whose scripts `velmora play` replays (a button below
// the lower edge is scrolled to first), or tall enough for any page, which spares the scroll
// keys and their repaints where no script is written.
enum class SessionWindow { ReaderSize, WholePage };

class ReaderSession {
  public:
    // Starts a reader on `book` with its progress file in `progressFolder` (which must hold
    // none, and which no other session uses), and plays the opening pages up to the moment
    // the story's first page is about to be built: that is start(). The book must outlive
    // the session.
    ReaderSession(const CompiledBook& book, const std::filesystem::path& progressFolder,
                  SessionWindow window = SessionWindow::ReaderSize);
    ~ReaderSession();
    ReaderSession(const ReaderSession&) = delete;
    ReaderSession& operator=(const ReaderSession&) = delete;

    // The script lines that take a fresh reader from its start to the story's first page.
    static std::vector<std::string> openingScript();

    // A fresh start: the story's first page, every variable and restart point as new.
    const ReaderSnapshot& start() const { return start_; }
    // Puts the reader in that state and builds its page.
    void restore(const ReaderSnapshot& snapshot);

    // The moves the page on screen offers, in the order of its hotwords, then Next, Prev, Rtrn.
    const std::vector<Move>& moves() const { return moves_; }
    // Does a move of moves(). When the move built a page, arrived() is the state before that
    // build and the new page's moves are read. Scroll keys the click needed (a button below
    // the window's edge) go to `script`, if given, before the move's own line.
    void perform(const Move& move, std::vector<std::string>* script = nullptr);
    bool moved() const { return moved_; }
    const ReaderSnapshot& arrived() const { return arrived_; }

    // Where the reader is now.
    int paragraph() const;
    bool inMainSection() const;
    // The message boxes shown since the last restore() or perform() began.
    const std::vector<std::string>& messages() const { return messages_; }

    // The reader's random generator: seeding sets what the next rolls show.
    void seedRandom(std::uint32_t seed);
    // With a seed, every page build starts from that generator state, so that a build's
    // random assignments depend on the state alone (the state search wants this); without,
    // the generator runs on as in the reader.
    void seedEveryBuild(std::optional<std::uint32_t> seed) { buildSeed_ = seed; }

    // A hotword of the page on screen (Move::hotword is its index).
    const Hotword& hotword(int index) const;
    // Whether perform() takes the snapshot of the state it leads to (on by default; random
    // play-throughs only need to know that a page was built).
    void setCapturing(bool on) { capturing_ = on; }

    // The state search's fast path. With it on, perform() takes the snapshot of the state a
    // move leads to and skips building that page, so the page on screen stays the one
    // restore() built, and moves() stay its moves; rewind() then puts back the story bytes
    // and reader state that build left, ready for the page's next move. A state then costs
    // one page build, however many moves it has.
    void setRewinding(bool on) { rewinding_ = on; }
    void rewind();
    // With rewinding on: the story bytes the last restore()'s build left. Every move's state
    // until the next restore() has its restart points and snapshots.
    const ReaderSnapshot& built() const { return built_; }

    // The random values (`<R %v z>`) that the last restore()'s build drew: for each, in the
    // order drawn, the count of values it was taken modulo. Recorded once watchDraws() is on,
    // for builds that start from a seed (seedEveryBuild): a build that draws is done again
    // with the engine telling each draw, so that the others pay nothing for it.
    struct BuildDraws {
        static constexpr int kMost = 16;  // later draws are not recorded
        std::array<int, kMost> counts{};
        int drawn = 0;
    };
    void watchDraws();
    const BuildDraws& buildDraws() const { return draws_; }

    // The label of a hotword's button as the page shows it ("" for an answer box).
    std::string buttonLabel(int controlId) const;

  private:
    class PaintWatch;
    class DrawWatch;
    void build(const ReaderSnapshot& snapshot);
    void readMoves();
    void collectMessages();
    void addHotwordMoves(int index);
    void addBarMove(MoveKind kind, int commandId);
    void scrollTo(int controlId, std::vector<std::string>* script);
    // Whether the paint goes on to build the page.
    bool beforeBuild();
    void keepBuiltState();

    struct Parts;
    std::unique_ptr<Parts> parts_;
    ReaderSnapshot start_;
    ReaderSnapshot arrived_;
    std::vector<Move> moves_;
    std::vector<std::string> messages_;
    std::optional<std::uint32_t> buildSeed_;
    bool watching_ = false;
    bool capturing_ = true;
    bool moved_ = false;
    bool rewinding_ = false;
    // What the last restore()'s build left, for rewind().
    ReaderSnapshot built_;
    std::unique_ptr<ReaderState> builtState_;
    BuildDraws draws_;
    std::unique_ptr<DrawWatch> drawWatch_;
};

}  // namespace velmora
