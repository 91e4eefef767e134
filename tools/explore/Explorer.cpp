#include "tools/explore/Explorer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

#include "tools/explore/ReaderSession.h"
#include "tools/explore/StoryEndings.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/harness/TemporaryFolder.h"
#include "tools/script/PlayScript.h"

namespace velmora {

namespace {

constexpr int kProgressEvery = 64;

// SplitMix64: a small, fast generator whose sequence is the same on every platform.
std::uint64_t mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// What identifies a hotword across pages and runs: where it stands and what it does.
struct HotwordKey {
    int paragraph = 0;
    char letter = 0;
    int target = 0;
    int elseTarget = 0;
    int variable = 0;
    int value = 0;
    int answer = 0;  // answer boxes: which stored answer (1 to 3)
    auto operator<=>(const HotwordKey&) const = default;
};

struct HotwordUse {
    std::string what;
    bool used = false;
};

struct FindingKey {
    int paragraph = 0;
    std::string text;
    auto operator<=>(const FindingKey&) const = default;
};

// One thread's tally; tallies merge in any order to the same report.
struct Tally {
    std::vector<bool> visited = std::vector<bool>(kParagraphCount, false);
    std::map<HotwordKey, HotwordUse> buttons;
    std::map<HotwordKey, HotwordUse> answers;
    std::map<int, int> endings;
    std::map<FindingKey, ExploreFinding> messages;
    std::map<int, ExploreFinding> stuck;
    std::map<std::vector<int>, ExploreFinding> loops;
    int ended = 0;
    int stuckRuns = 0;
    int unfinished = 0;
};

// Keeps the finding of the earliest run, and counts runs.
void noteFinding(std::map<FindingKey, ExploreFinding>& into, const ExploreFinding& finding) {
    auto [place, added] = into.try_emplace(FindingKey{finding.paragraph, finding.text}, finding);
    if (!added) {
        place->second.count += finding.count;
        if (finding.run < place->second.run) {
            const int count = place->second.count;
            place->second = finding;
            place->second.count = count;
        }
    }
}

// Adds the runs of `finding` to those of its key, keeping the finding of the earliest run.
template <typename Key>
void keepEarliest(std::map<Key, ExploreFinding>& into, const Key& key,
                  const ExploreFinding& finding) {
    auto [place, added] = into.try_emplace(key, finding);
    if (!added) {
        const int count = place->second.count + finding.count;
        if (finding.run < place->second.run) {
            place->second = finding;
        }
        place->second.count = count;
    }
}

std::string describeButton(const Hotword& hotword, const std::string& label) {
    std::string what(1, hotwordLetter(hotword.kind));
    what += label.empty() ? " (a picture or a value)" : " \"" + label + "\"";
    return what + " to " + std::to_string(hotword.target);
}

// The last loop of a path: read back from its end, the first page met a second time, and
// the pages from there on up to its later visit, in the order gone through. No page stands in
// it twice. Empty when no page of the path repeats.
std::vector<int> lastRound(const std::vector<int>& path) {
    std::map<int, std::size_t> laterVisit;
    for (std::size_t i = path.size(); i-- > 0;) {
        const auto [place, added] = laterVisit.try_emplace(path[i], i);
        if (!added) {
            return {path.begin() + static_cast<std::ptrdiff_t>(i),
                    path.begin() + static_cast<std::ptrdiff_t>(place->second)};
        }
    }
    return {};
}

// Where a path first goes once round the loop `round`, starting from any of its pages.
std::size_t firstRoundStart(const std::vector<int>& path, const std::vector<int>& round) {
    std::vector<int> twice = round;
    twice.insert(twice.end(), round.begin(), round.end());
    for (std::size_t start = 0;; ++start) {
        const auto from = path.begin() + static_cast<std::ptrdiff_t>(start);
        const auto to = from + static_cast<std::ptrdiff_t>(round.size());
        if (*to == *from && std::search(twice.begin(), twice.end(), from, to) != twice.end()) {
            return start;  // the last round always matches, so this ends
        }
    }
}

// A loop read from any of its pages is the same loop: it is named from its smallest rotation.
std::vector<int> smallestRotation(const std::vector<int>& round) {
    std::vector<int> best = round;
    std::vector<int> rotated = round;
    for (std::size_t i = 1; i < round.size(); ++i) {
        std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
        best = std::min(best, rotated);
    }
    return best;
}

class RunPlayer {
  public:
    RunPlayer(const CompiledBook& book, const StoryEndings& endings, const ExploreOptions& options)
        : session_(book, folder_.path()), endings_(endings), options_(options) {
        session_.setCapturing(false);
    }

    void play(int run, Tally& tally) {
        std::uint64_t state = runSeed(options_.seed, run);
        const auto readerSeed = static_cast<std::uint32_t>(mix(state));
        script_ = ReaderSession::openingScript();
        script_.insert(script_.end() - 1, scriptLine(ScriptStep::seedWith(readerSeed)));
        session_.seedRandom(readerSeed);
        session_.restore(session_.start());
        path_.clear();
        scriptEnds_.clear();
        for (int step = 0;; ++step) {
            const int paragraph = session_.paragraph();
            path_.push_back(paragraph);
            scriptEnds_.push_back(script_.size());
            const bool ending = endings_.isEndingState(paragraph, session_.inMainSection());
            observe(run, paragraph, ending, tally);
            if (ending) {
                ++tally.ended;
                ++tally.endings[paragraph];
                return;
            }
            const std::vector<Move>& moves = session_.moves();
            if (moves.empty()) {
                ++tally.stuckRuns;
                noteStuck(run, paragraph, tally);
                return;
            }
            if (step == options_.steps) {
                ++tally.unfinished;
                noteLoop(run, tally);
                return;
            }
            const Move move = moves[mix(state) % moves.size()];
            markUsed(paragraph, move, tally);
            session_.perform(move, &script_);
        }
    }

  private:
    HotwordKey keyOf(int paragraph, const Move& move) const {
        const Hotword& hotword = hotwordOf(move);
        return HotwordKey{paragraph,        hotwordLetter(hotword.kind),
                          hotword.target,   hotword.elseTarget,
                          hotword.variable, hotword.value,
                          move.answerIndex};
    }
    const Hotword& hotwordOf(const Move& move) const { return session_.hotword(move.hotword); }

    // Notes the page on screen: its messages and, unless the run ends here, its hotwords.
    void observe(int run, int paragraph, bool ending, Tally& tally) {
        tally.visited[paragraph] = true;
        for (const std::string& message : session_.messages()) {
            noteFinding(tally.messages, ExploreFinding{paragraph, message, run, 1, script_, {}});
        }
        if (ending) {
            return;
        }
        for (const Move& move : session_.moves()) {
            if (move.hotword < 0 || (move.kind == MoveKind::Answer && move.answerIndex == 0)) {
                continue;
            }
            auto& uses = move.kind == MoveKind::Answer ? tally.answers : tally.buttons;
            const HotwordKey key = keyOf(paragraph, move);
            if (uses.find(key) == uses.end()) {
                uses[key].what =
                    move.kind == MoveKind::Answer
                        ? "answer (" + move.answer + ")"
                        : describeButton(hotwordOf(move), session_.buttonLabel(move.controlId));
            }
        }
    }

    void markUsed(int paragraph, const Move& move, Tally& tally) {
        if (move.hotword < 0 || (move.kind == MoveKind::Answer && move.answerIndex == 0)) {
            return;
        }
        auto& uses = move.kind == MoveKind::Answer ? tally.answers : tally.buttons;
        uses[keyOf(paragraph, move)].used = true;
    }

    void noteStuck(int run, int paragraph, Tally& tally) {
        auto [place, added] =
            tally.stuck.try_emplace(paragraph, ExploreFinding{paragraph, "", run, 0, script_, {}});
        ++place->second.count;
        if (!added && run < place->second.run) {
            place->second.run = run;
            place->second.script = script_;
        }
    }

    // A run that made every step went round a loop: its last one (lastRound). The script of
    // the run goes as far as its first time round it. Loops are told apart by their smallest
    // rotation, whichever page a run came in by.
    void noteLoop(int run, Tally& tally) {
        const std::vector<int> round = lastRound(path_);
        if (round.empty()) {
            return;
        }
        const std::size_t first = firstRoundStart(path_, round);
        const auto from = path_.begin() + static_cast<std::ptrdiff_t>(first);
        // The loop as the script goes round it, from the page it first comes back to.
        std::vector<int> cycle(from, from + static_cast<std::ptrdiff_t>(round.size()));
        const auto cut =
            script_.begin() + static_cast<std::ptrdiff_t>(scriptEnds_[first + round.size()]);
        keepEarliest(tally.loops, smallestRotation(round),
                     ExploreFinding{cycle.front(), "", run, 1,
                                    std::vector<std::string>(script_.begin(), cut), cycle});
    }

    TemporaryFolder folder_;
    ReaderSession session_;
    const StoryEndings& endings_;
    const ExploreOptions& options_;
    std::vector<std::string> script_;
    std::vector<int> path_;                // the paragraph on screen before each move
    std::vector<std::size_t> scriptEnds_;  // the script's length when it stood there
};

void mergeUses(std::map<HotwordKey, HotwordUse>& into,
               const std::map<HotwordKey, HotwordUse>& from) {
    for (const auto& [key, use] : from) {
        HotwordUse& mine = into[key];
        if (mine.what.empty()) {
            mine.what = use.what;
        }
        mine.used = mine.used || use.used;
    }
}

void merge(Tally& into, const Tally& from) {
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (from.visited[paragraph]) {
            into.visited[paragraph] = true;
        }
    }
    mergeUses(into.buttons, from.buttons);
    mergeUses(into.answers, from.answers);
    for (const auto& [paragraph, count] : from.endings) {
        into.endings[paragraph] += count;
    }
    for (const auto& [key, finding] : from.messages) {
        noteFinding(into.messages, finding);
    }
    for (const auto& [paragraph, finding] : from.stuck) {
        auto [place, added] = into.stuck.try_emplace(paragraph, finding);
        if (!added) {
            const int count = place->second.count + finding.count;
            if (finding.run < place->second.run) {
                place->second = finding;
            }
            place->second.count = count;
        }
    }
    for (const auto& [cycle, finding] : from.loops) {
        keepEarliest(into.loops, cycle, finding);
    }
    into.ended += from.ended;
    into.stuckRuns += from.stuckRuns;
    into.unfinished += from.unfinished;
}

// The 95 % Wilson score interval of a share of successes out of n.
std::pair<double, double> wilsonInterval(int successes, int n) {
    if (n == 0) {
        return {0.0, 0.0};
    }
    constexpr double z = 1.959963984540054;
    const double p = static_cast<double>(successes) / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4.0 * n)) / (1 + z2n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<ExploreFinding> unused(const std::map<HotwordKey, HotwordUse>& uses) {
    std::vector<ExploreFinding> out;
    for (const auto& [key, use] : uses) {
        // Buttons that differ only in what they set read alike: one line for them.
        const bool repeated =
            !out.empty() && out.back().paragraph == key.paragraph && out.back().text == use.what;
        if (!use.used && !repeated) {
            out.push_back(ExploreFinding{key.paragraph, use.what, 0, 0, {}, {}});
        }
    }
    return out;
}

ExploreReport reportOf(const Tally& tally, const StoryEndings& endings, int runs) {
    ExploreReport report;
    report.runs = runs;
    report.ended = tally.ended;
    report.stuckRuns = tally.stuckRuns;
    report.unfinished = tally.unfinished;
    for (int paragraph : endings.storyParagraphs()) {
        (tally.visited[paragraph] ? report.visited : report.neverVisited).push_back(paragraph);
    }
    report.neverClicked = unused(tally.buttons);
    report.neverAccepted = unused(tally.answers);
    for (int paragraph : endings.endings()) {
        const auto found = tally.endings.find(paragraph);
        const int reached = found == tally.endings.end() ? 0 : found->second;
        const auto [low, high] = wilsonInterval(reached, runs);
        report.endings.push_back(EndingTally{
            paragraph, reached, runs == 0 ? 0.0 : static_cast<double>(reached) / runs, low, high});
    }
    for (const auto& [key, finding] : tally.messages) {
        report.messages.push_back(finding);
    }
    for (const auto& [paragraph, finding] : tally.stuck) {
        report.stuck.push_back(finding);
    }
    for (const auto& [cycle, finding] : tally.loops) {
        report.loops.push_back(finding);
    }
    return report;
}

}  // namespace

std::uint64_t runSeed(std::uint64_t seed, int run) {
    std::uint64_t state = seed;
    const std::uint64_t base = mix(state);
    state = base ^ (static_cast<std::uint64_t>(run) * 0xD1B54A32D192ED03ULL);
    return mix(state);
}

ExploreReport explore(const CompiledBook& book, const ExploreOptions& options) {
    const StoryEndings endings(book);
    const int jobs = std::max(1, std::min(options.jobs, std::max(1, options.runs)));
    std::vector<Tally> tallies(jobs);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&](int job) {
        try {
            RunPlayer player(book, endings, options);
            for (int run = next++; run < options.runs; run = next++) {
                player.play(run, tallies[job]);
                const int finished = ++done;
                if (options.progress &&
                    (finished % kProgressEvery == 0 || finished == options.runs)) {
                    options.progress(finished);
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            failure = std::current_exception();
            next = options.runs;
        }
    };
    std::vector<std::thread> threads;
    for (int job = 1; job < jobs; ++job) {
        threads.emplace_back(work, job);
    }
    work(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    Tally total;
    for (const Tally& tally : tallies) {
        merge(total, tally);
    }
    return reportOf(total, endings, options.runs);
}

}  // namespace velmora
