/*
 * Runs the whole reader on the headless platform and turns its paints into states and moves.
 * PaintWatch sits between platform and reader; before a paint rebuilds a page it asks
 * beforeBuild(), which may seed the generator, copy the state into arrived_ and hold the build
 * back. restore() puts a snapshot into the story, builds its page and reads the moves; perform()
 * does one of them with watching_ on, the flag that makes beforeBuild() take notice. With
 * rewinding on, restore() also keeps what its build left, and rewind() must come between two moves
 * of the same page.
 */
#include "tools/explore/ReaderSession.h"

#include <algorithm>
#include <stdexcept>

#include "markup/Answers.h"
#include "shell/NavigationBar.h"
#include "shell/ReaderNavigation.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/script/PlayScript.h"

namespace velmora {

namespace {

constexpr int kChanceSides = 20;
constexpr int kPercentageSides = 100;
// A page is at most a few windows tall; a button further down than this is never reached.
constexpr int kMostScrollKeys = 64;
// Taller than any page: no button lies below the window's edge (as in the terminal player).
constexpr int kWholePageHeight = 30000;

int diceSides(HotwordKind kind) {
    if (kind == HotwordKind::Chance) {
        return kChanceSides;
    }
    return kind == HotwordKind::Percentage ? kPercentageSides : 0;
}

// A typed answer that none of the hotword's stored answers accepts.
std::string wrongAnswer(const Hotword& hotword) {
    for (const char* candidate : {"?", "??", "no answer", "none of these"}) {
        if (!answersMatch(hotword.answer1, candidate) &&
            !answersMatch(hotword.answer2, candidate) &&
            !answersMatch(hotword.answer3, candidate)) {
            return candidate;
        }
    }
    return "?";
}

}  // namespace

std::string scriptLine(const Move& move) {
    switch (move.kind) {
        case MoveKind::Click:
            return scriptLine(ScriptStep::click(move.controlId));
        case MoveKind::Answer:
            // The answer is the book's text; scripts are UTF-8, as an author types them.
            return scriptLine(
                ScriptStep::answer(move.controlId, compiler::windows1252ToUtf8(move.answer)));
        default:
            return scriptLine(ScriptStep::command(move.controlId));
    }
}

// Stands between the platform and the reader: every event goes on to the reader, and a paint
// that is about to rebuild the page is told to the session first.
class ReaderSession::PaintWatch final : public WindowEvents {
  public:
    PaintWatch(Reader& reader, ReaderSession& session) : reader_(reader), session_(session) {}

    void onCreate() override { reader_.onCreate(); }
    void onDestroy() override { reader_.onDestroy(); }
    void onSize(int width, int height) override { reader_.onSize(width, height); }
    void onPaint() override {
        // A paint of a page that is already built skips beforeBuild(), so a plain redraw does not
        // count as a move's build.
        if (reader_.page().layout.pageDirty() && !session_.beforeBuild()) {
            return;  // the page stays as it was built: the session rewinds to it
        }
        reader_.onPaint();
    }
    void onDrawItem(int commandId, Surface& surface, Rect rect) override {
        reader_.onDrawItem(commandId, surface, rect);
    }
    void onKeyDown(Key key) override { reader_.onKeyDown(key); }
    void onVerticalScroll(int requestCode) override { reader_.onVerticalScroll(requestCode); }
    void onCommand(int commandId, int notificationCode) override {
        reader_.onCommand(commandId, notificationCode);
    }
    void onTimer(int timerId) override { reader_.onTimer(timerId); }
    bool onClose() override { return reader_.onClose(); }

  private:
    Reader& reader_;
    ReaderSession& session_;
};

// Told by the engine of each random value a build draws.
class ReaderSession::DrawWatch final : public MarkupObserver {
  public:
    explicit DrawWatch(BuildDraws& draws) : draws_(draws) {}
    void randomValueDrawn(int count) override {
        // With 18 draws, counts holds the first 16 and drawn says 18, which tells a caller that
        // two went unrecorded.
        if (draws_.drawn < BuildDraws::kMost) {
            draws_.counts[static_cast<std::size_t>(draws_.drawn)] = count;
        }
        ++draws_.drawn;
    }

  private:
    BuildDraws& draws_;
};

struct ReaderSession::Parts {
    // run is declared before watch, so the reader exists when watch takes its reference. The
    // session is still under construction here: PaintWatch may store it but not use it.
    Parts(const CompiledBook& book, const std::filesystem::path& folder, ReaderSession& session)
        : run(book, folder), watch(run.reader, session) {}
    HeadlessReader run;
    PaintWatch watch;
};

ReaderSession::ReaderSession(const CompiledBook& book, const std::filesystem::path& progressFolder,
                             SessionWindow window)
    : parts_(std::make_unique<Parts>(book, progressFolder, *this)) {
    HeadlessPlatform& platform = parts_->run.platform;
    platform.setRecording(false);
    if (window == SessionWindow::WholePage) {
        platform.setClientSize(HeadlessWindow::kDefaultClientWidth, kWholePageHeight);
    }
    if (!parts_->run.reader.startUp()) {
        throw std::runtime_error("the reader did not start in " + progressFolder.string());
    }
    // From here on paints reach beforeBuild(). During the two ticks watching_ is still false and
    // no seed is set, so those builds go ahead unrecorded.
    platform.window().setEventHandler(&parts_->watch);
    // The presents page, then the title page, each for one splash tick; the opening credits'
    // Next leads into the story.
    platform.fireTimer(kSplashTimer);
    platform.fireTimer(kSplashTimer);
    // Switched on after the ticks, so that the build caught in arrived_ is the one Next leads to;
    // rewinding_ is still off, so that page does get built.
    watching_ = true;
    parts_->run.reader.onCommand(kNextCommand, 0);
    watching_ = false;
    start_ = arrived_;
    collectMessages();
    readMoves();
}

ReaderSession::~ReaderSession() {
    // drawWatch_ is declared after parts_ and so is destroyed before it; detaching it here keeps
    // the engine from pointing at a dead observer, even if a build in restore() threw.
    parts_->run.reader.page().engine.setObserver(nullptr);
}

// Must list the steps the constructor takes, two splash ticks and Next, or a replayed script would
// not begin at start().
std::vector<std::string> ReaderSession::openingScript() {
    const std::string tick = scriptLine(ScriptStep::of(ScriptAction::Timer));
    return {tick, tick, scriptLine(ScriptStep::command(kNextCommand))};
}

bool ReaderSession::beforeBuild() {
    Reader& reader = parts_->run.reader;
    // Seeded ahead of the watching_ test, so restore()'s builds start from the same generator
    // state as those a move sets off.
    if (buildSeed_) {
        reader.page().engine.seedRandom(*buildSeed_);
    }
    if (!watching_) {
        return true;
    }
    moved_ = true;
    // The first build of a move is the one recorded; a second in the same move finds watching_ off
    // and leaves arrived_ as it is.
    watching_ = false;
    if (capturing_) {
        const ReaderState& state = reader.state();
        arrived_.currentPage = state.currentPage;
        arrived_.mainPage = state.mainPage;
        arrived_.inMainSection = state.inMainSection;
        if (rewinding_) {
            takeVariables(reader.page().story, arrived_);  // the rest is built_'s
        } else {
            takeStoryBytes(reader.page().story, arrived_);
        }
    }
    return !rewinding_;
}

void ReaderSession::keepBuiltState() {
    Reader& reader = parts_->run.reader;
    // built_ gets the story bytes but no page or section; those are kept in builtState_.
    takeStoryBytes(reader.page().story, built_);
    // No build runs until the next restore(): every move's state has these restart points.
    arrived_.restartPoints = built_.restartPoints;
    arrived_.snapshots = built_.snapshots;
    if (!builtState_) {
        builtState_ = std::make_unique<ReaderState>();
    }
    *builtState_ = reader.state();
}

// Takes a move back by restoring the variables and reader state that keepBuiltState() saved.
// moves_ needs no rereading, since perform() leaves it alone while rewinding, and arrived_ is
// untouched, so the caller can still read it afterwards. The random generator is not reseeded
// here.
void ReaderSession::rewind() {
    if (!builtState_) {
        throw std::logic_error("rewind() before a restore() with rewinding on");
    }
    Reader& reader = parts_->run.reader;
    parts_->run.platform.clearMessageBoxes();
    putVariables(built_, reader.page().story);  // a click changes nothing else of the story
    reader.state() = *builtState_;
    messages_.clear();
}

void ReaderSession::watchDraws() {
    if (!drawWatch_) {
        drawWatch_ = std::make_unique<DrawWatch>(draws_);
    }
}

// Builds once with no observer, then compares the generator's state with the seed: equal means
// that nothing was drawn, and drawn stays 0. Otherwise the same snapshot is built again with the
// observer on, and the reseeding in beforeBuild() makes the draws repeat. Without a seed, or
// before watchDraws(), drawn is 0 whatever the build drew.
void ReaderSession::restore(const ReaderSnapshot& snapshot) {
    draws_.drawn = 0;
    build(snapshot);
    MarkupEngine& engine = parts_->run.reader.page().engine;
    if (drawWatch_ && buildSeed_ && engine.randomState() != *buildSeed_) {
        engine.setObserver(drawWatch_.get());
        build(snapshot);
        engine.setObserver(nullptr);
    }
    collectMessages();
    readMoves();
    if (rewinding_) {
        keepBuiltState();
    }
}

void ReaderSession::build(const ReaderSnapshot& snapshot) {
    Reader& reader = parts_->run.reader;
    // Cleared for each build, so a second build in restore() does not double the messages of the
    // first.
    parts_->run.platform.clearMessageBoxes();
    putStoryBytes(snapshot, reader.page().story);
    ReaderState& state = reader.state();
    state.mainPage = snapshot.mainPage;
    // A snapshot has no field for a pending built-in page, so one left over from the previous
    // state must not carry into this build.
    state.pendingBuiltInPage = BuiltInPageCode::None;
    if (snapshot.inMainSection) {
        reader.navigation().goToPage(snapshot.currentPage, NavigationMode::IntoMainSection);
    } else {
        state.inMainSection = false;
        // goToSidePage() is given a paragraph, one less than the page: currentPage 41 goes in as
        // 40.
        reader.navigation().goToSidePage(snapshot.currentPage - 1);
    }
}

void ReaderSession::perform(const Move& move, std::vector<std::string>* script) {
    HeadlessPlatform& platform = parts_->run.platform;
    platform.clearMessageBoxes();
    moved_ = false;
    // Scrolling comes before watching_ is set, so its repaints are not recorded as the move's own
    // build.
    if (move.kind == MoveKind::Click) {
        scrollTo(move.controlId, script);
    }
    watching_ = true;
    switch (move.kind) {
        case MoveKind::Click:
            if (!platform.click(move.controlId)) {
                throw std::logic_error("button " + std::to_string(move.controlId) +
                                       " could not be clicked on paragraph " +
                                       std::to_string(paragraph()));
            }
            break;
        case MoveKind::Answer:
            platform.type(move.controlId, move.answer);
            platform.pressKey(move.controlId, Key::Enter);
            break;
        default:
            parts_->run.reader.onCommand(move.controlId, 0);
            break;
    }
    // Run while watching_ is still on, so that a build set off by a posted message is caught too.
    platform.runPostedMessages();
    watching_ = false;
    if (script != nullptr) {
        script->push_back(scriptLine(move));
    }
    collectMessages();
    // With rewinding on, the page on screen is still the one restore() built, so moves_ already
    // fits it and a caller can go on stepping through it.
    if (!rewinding_) {
        readMoves();
    }
}

// A button below the window's lower edge is hidden until the page is scrolled to it.
void ReaderSession::scrollTo(int controlId, std::vector<std::string>* script) {
    HeadlessPlatform& platform = parts_->run.platform;
    for (int keys = 0; keys < kMostScrollKeys; ++keys) {
        // Looked up afresh after each key. A button already in view costs no key, and a missing
        // one ends the loop without an error here.
        const ControlRecord* control = platform.control(controlId);
        if (control == nullptr || control->visible) {
            return;
        }
        platform.pressKey(0, Key::PageDown);
        platform.runPostedMessages();  // the scroll's repaint places the controls
        if (script != nullptr) {
            script->push_back(scriptLine(ScriptStep::press(Key::PageDown)));
        }
    }
}

int ReaderSession::paragraph() const {
    return parts_->run.reader.state().currentPage - 1;
}

bool ReaderSession::inMainSection() const {
    return parts_->run.reader.state().inMainSection;
}

void ReaderSession::seedRandom(std::uint32_t seed) {
    parts_->run.reader.page().engine.seedRandom(seed);
}

const Hotword& ReaderSession::hotword(int index) const {
    return parts_->run.reader.page().engine.hotword(index);
}

std::string ReaderSession::buttonLabel(int controlId) const {
    const ControlRecord* control = parts_->run.platform.control(controlId);
    return control == nullptr ? std::string() : control->text;
}

void ReaderSession::collectMessages() {
    HeadlessPlatform& platform = parts_->run.platform;
    messages_.clear();
    for (const MessageBoxRecord& box : platform.messageBoxes()) {
        messages_.push_back(box.text);
    }
    platform.clearMessageBoxes();
}

void ReaderSession::readMoves() {
    moves_.clear();
    const Reader& reader = parts_->run.reader;
    // The reader's own Information Screen has buttons but no hotwords of its own: the table
    // still holds the page before it.
    if (!reader.state().informationPageShown) {
        const int count =
            std::min(parts_->run.reader.page().engine.hotwordCount(), kHotwordCapacity);
        for (int index = 0; index < count; ++index) {
            addHotwordMoves(index);
        }
    }
    addBarMove(MoveKind::Next, kNextCommand);
    addBarMove(MoveKind::Prev, kPrevCommand);
    addBarMove(MoveKind::Return, kReturnCommand);
}

void ReaderSession::addHotwordMoves(int index) {
    const Hotword& hotword = parts_->run.reader.page().engine.hotword(index);
    const ControlRecord* control = parts_->run.platform.control(hotword.controlId);
    // Visibility is not asked for: a button below the window's edge still counts as a move, and
    // perform() scrolls to it.
    if (hotword.controlId == 0 || control == nullptr || !control->enabled) {
        return;
    }
    for (const Move& earlier : moves_) {
        if (earlier.controlId == hotword.controlId) {
            return;  // a click finds the first hotword of its control
        }
    }
    if (hotword.kind != HotwordKind::Answer) {
        moves_.push_back(
            Move{MoveKind::Click, hotword.controlId, index, "", 0, diceSides(hotword.kind)});
        return;
    }
    const char* const stored[] = {hotword.answer1, hotword.answer2, hotword.answer3};
    for (int answer = 0; answer < 3; ++answer) {
        // Stored answers "river", "" and "lake" give moves with answerIndex 1 and 3; the wrong
        // answer below then adds one with 0.
        if (stored[answer][0] != '\0') {
            moves_.push_back(
                Move{MoveKind::Answer, hotword.controlId, index, stored[answer], answer + 1, 0});
        }
    }
    moves_.push_back(Move{MoveKind::Answer, hotword.controlId, index, wrongAnswer(hotword), 0, 0});
}

void ReaderSession::addBarMove(MoveKind kind, int commandId) {
    const ControlRecord* control = parts_->run.platform.control(commandId);
    if (control != nullptr && control->enabled) {
        moves_.push_back(Move{kind, commandId, -1, "", 0, 0});
    }
}

}  // namespace velmora
