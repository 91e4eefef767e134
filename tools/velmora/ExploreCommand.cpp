// `velmora explore SRC [--runs N] [--seed S] [--steps K] [--jobs J] [--scripts DIR] [--json]`:
// random play-throughs of a book from a fresh start (tools/explore/Explorer.h). Reports the
// paragraphs visited and never visited, buttons never clicked, answers never given, how often
// each ending was reached, every message shown, the runs that got stuck and the loops that
// runs went round until their last step; each message, stuck page and loop comes with a
// `velmora play` script in DIR that reproduces it.

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/compiler/BookCompiler.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/ScriptFiles.h"
#include "tools/velmora/ProgressBar.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

using json = nlohmann::ordered_json;
using compiler::windows1252ToUtf8;

// The initial values here are what a run uses when an option is left off the command line, since
// CLI11 writes a field only when its option is given. The help texts in addExploreCommand repeat
// these defaults by hand, so a change here needs the same change there.
struct ExploreCommandOptions {
    std::filesystem::path source;
    int runs = 1000;
    std::uint64_t seed = 1;
    int steps = 500;
    // The range check on --jobs starts at 1, so 0 cannot be typed and only means that the option
    // was not given; runExplore then picks the number.
    int jobs = 0;  // 0: one per core
    std::filesystem::path scripts = "velmora-explore";
    bool json = false;
};

// The paths of the scripts written for each kind of finding, in the report's order.
struct FindingScripts {
    // Each list runs parallel to the report's list of the same name: entry i is the script of
    // finding i. printText indexes by that rule without a bounds check, so the lists must keep the
    // findings' order and length.
    std::vector<std::string> messages;
    std::vector<std::string> stuck;
    std::vector<std::string> loops;
};

// Takes a fraction, not a percentage: 0.125 comes out as "12.5 %". With one fixed decimal, a rare
// but real share such as 0.0004 shows as "0.0 %", which is why the caller prints the count beside
// it.
std::string percent(double share) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << share * 100 << " %";
    return out.str();
}

std::string paragraphList(const std::vector<int>& paragraphs, const BookNames& names) {
    std::string text;
    for (int paragraph : paragraphs) {
        text += (text.empty() ? "" : ", ") + names.paragraphLabel(paragraph);
    }
    return text.empty() ? "none" : text;
}

// The pages of a loop in order and back to the first: "12 fish -> 13 pond -> 12 fish".
std::string loopText(const std::vector<int>& cycle, const BookNames& names) {
    // Each paragraph is followed by an arrow, so the text ends in one until the first paragraph is
    // added again. A loop of a single page therefore reads "12 fish -> 12 fish".
    std::string text;
    for (int paragraph : cycle) {
        text += names.paragraphLabel(paragraph) + " -> ";
    }
    // The empty case is tested first because front() on an empty vector is undefined.
    return cycle.empty() ? text : text + names.paragraphLabel(cycle.front());
}

// What a finding's script reaches, as its first comment line says.
std::string scriptPurpose(const std::string& stem, const ExploreFinding& finding,
                          const BookNames& names) {
    // The stem doubles as the kind of finding. Anything but "message" and "loop" gets the wording
    // for a stuck run at the end, so a new kind needs a branch of its own here.
    if (stem == "message") {
        return "shows \"" + windows1252ToUtf8(finding.text) + "\" on paragraph " +
               names.paragraphLabel(finding.paragraph);
    }
    if (stem == "loop") {
        return "goes once round the loop " + loopText(finding.cycle, names);
    }
    return "gets stuck on paragraph " + names.paragraphLabel(finding.paragraph);
}

// Writes the scripts of the findings and keeps their paths.
std::vector<std::string> writeScripts(ScriptFiles& files, const std::string& stem,
                                      const std::vector<ExploreFinding>& findings,
                                      const BookNames& names) {
    // One path is added for each finding, in order, which gives FindingScripts its index-for-index
    // match with the report.
    std::vector<std::string> paths;
    for (const ExploreFinding& finding : findings) {
        paths.push_back(
            files.write(stem, scriptPurpose(stem, finding, names), finding.script).string());
    }
    return paths;
}

// Serves all five finding lists of the report. Which keys an entry has depends on what the finding
// holds, so readers of the JSON must expect "text", "cycle" and the script keys to be absent.
json findingsJson(const std::vector<ExploreFinding>& findings,
                  const std::vector<std::string>& scripts, const BookNames& names) {
    // Starting from an array rather than a default value makes an empty list print as [] and not
    // as null.
    json out = json::array();
    for (std::size_t i = 0; i < findings.size(); ++i) {
        json entry = {{"paragraph", findings[i].paragraph},
                      {"label", names.paragraphLabel(findings[i].paragraph)}};
        if (!findings[i].text.empty()) {
            entry["text"] = windows1252ToUtf8(findings[i].text);
        }
        if (!findings[i].cycle.empty()) {
            json cycle = json::array();
            for (int paragraph : findings[i].cycle) {
                cycle.push_back(
                    {{"paragraph", paragraph}, {"label", names.paragraphLabel(paragraph)}});
            }
            entry["cycle"] = cycle;
        }
        // The lists of unused buttons and answers are passed with no scripts, so this is false for
        // each of their entries and they carry no run counts either. For the other lists there is
        // a script for every index.
        if (i < scripts.size()) {
            entry["runs"] = findings[i].count;
            entry["firstRun"] = findings[i].run;
            entry["script"] = scripts[i];
        }
        out.push_back(entry);
    }
    return out;
}

void printJson(std::ostream& to, const ExploreReport& report, const ExploreCommandOptions& options,
               const BookNames& names, const FindingScripts& scripts) {
    json endings = json::array();
    for (const EndingTally& ending : report.endings) {
        endings.push_back({{"paragraph", ending.paragraph},
                           {"label", names.paragraphLabel(ending.paragraph)},
                           {"reached", ending.reached},
                           {"share", ending.share},
                           {"low95", ending.low},
                           {"high95", ending.high}});
    }
    // An ordered_json keeps the keys in the order written here, so moving a line changes the
    // printed report. The seed and step limit come from the options, the rest from the report.
    const json out = {{"runs", report.runs},
                      {"seed", options.seed},
                      {"steps", options.steps},
                      {"ended", report.ended},
                      {"stuckRuns", report.stuckRuns},
                      {"unfinished", report.unfinished},
                      {"visited", report.visited},
                      {"neverVisited", report.neverVisited},
                      {"neverClicked", findingsJson(report.neverClicked, {}, names)},
                      {"neverAccepted", findingsJson(report.neverAccepted, {}, names)},
                      {"endings", endings},
                      {"messages", findingsJson(report.messages, scripts.messages, names)},
                      {"stuck", findingsJson(report.stuck, scripts.stuck, names)},
                      {"loops", findingsJson(report.loops, scripts.loops, names)}};
    // The third argument leaves non-ASCII characters as they are instead of escaping them. The
    // replace handler matters because dump() throws by default on a byte that is not valid UTF-8,
    // which would lose the whole report.
    to << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

void printUnused(std::ostream& to, const char* heading, const std::vector<ExploreFinding>& findings,
                 const BookNames& names) {
    // An empty list puts "none" on the heading's own line; otherwise the entries follow, indented,
    // one to a line. The other sections of the text report keep the same shape.
    to << heading << ":" << (findings.empty() ? " none" : "") << "\n";
    for (const ExploreFinding& finding : findings) {
        to << "  paragraph " << names.paragraphLabel(finding.paragraph) << ": "
           << windows1252ToUtf8(finding.text) << "\n";
    }
}

void printText(std::ostream& to, const ExploreReport& report, const ExploreCommandOptions& options,
               const BookNames& names, const FindingScripts& scripts) {
    to << report.runs << " runs (seed " << options.seed << ", at most " << options.steps
       << " steps): " << report.ended << " reached an ending, " << report.stuckRuns
       << " got stuck, " << report.unfinished << " made every step\n";
    // The total is the sum of the two lists, so it is right only while no paragraph stands in
    // both: 400 visited and 131 not visited print as "400 of 531".
    to << "paragraphs visited: " << report.visited.size() << " of "
       << report.visited.size() + report.neverVisited.size() << "\n";
    to << "never visited: " << paragraphList(report.neverVisited, names) << "\n";
    printUnused(to, "buttons never clicked", report.neverClicked, names);
    printUnused(to, "answers never given", report.neverAccepted, names);
    to << "endings:" << (report.endings.empty() ? " none" : "") << "\n";
    for (const EndingTally& ending : report.endings) {
        to << "  paragraph " << names.paragraphLabel(ending.paragraph) << ": " << ending.reached
           << " runs, " << percent(ending.share) << " (95 % interval " << percent(ending.low)
           << " to " << percent(ending.high) << ")\n";
    }
    to << "messages:" << (report.messages.empty() ? " none" : "") << "\n";
    for (std::size_t i = 0; i < report.messages.size(); ++i) {
        const ExploreFinding& message = report.messages[i];
        // The script is looked up by the finding's index, hence the counted loop here and in the
        // two sections below.
        to << "  paragraph " << names.paragraphLabel(message.paragraph) << ": \""
           << windows1252ToUtf8(message.text) << "\" in " << message.count << " runs, script "
           << scripts.messages[i] << "\n";
    }
    to << "stuck:" << (report.stuck.empty() ? " none" : "") << "\n";
    for (std::size_t i = 0; i < report.stuck.size(); ++i) {
        const ExploreFinding& stuck = report.stuck[i];
        to << "  paragraph " << names.paragraphLabel(stuck.paragraph) << ": " << stuck.count
           << " runs, script " << scripts.stuck[i] << "\n";
    }
    to << "loops:" << (report.loops.empty() ? " none" : "") << "\n";
    for (std::size_t i = 0; i < report.loops.size(); ++i) {
        const ExploreFinding& loop = report.loops[i];
        to << "  " << loopText(loop.cycle, names) << ": " << loop.count << " runs, script "
           << scripts.loops[i] << "\n";
    }
}

void runExplore(const ExploreCommandOptions& options, const ToolConsole& console) {
    // The book must live until the report is printed, because `names` below is a reference
    // obtained from it.
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    ExploreOptions explore;
    explore.runs = options.runs;
    explore.seed = options.seed;
    explore.steps = options.steps;
    // hardware_concurrency() may return 0 when the number of cores is unknown; the max turns that
    // into one thread.
    explore.jobs = options.jobs > 0
                       ? options.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The bar is drawn only on a terminal, so error output sent to a file holds no progress text.
    // Without one, the callback is left unset.
    if (console.errIsTerminal) {
        // The lock keeps the bars of two worker threads from mixing on the stream. A mutex cannot
        // be copied, so it is held through a shared pointer: the lambda stays copyable and all its
        // copies lock the same mutex.
        auto lock = std::make_shared<std::mutex>();
        explore.progress = [lock, &err = console.err, runs = options.runs](int done) {
            const std::lock_guard<std::mutex> guard(*lock);
            drawProgressBar(err, static_cast<std::size_t>(done), static_cast<std::size_t>(runs),
                            std::to_string(done) + "/" + std::to_string(runs));
        };
    }
    // The namespace is spelled out because the local variable `explore` hides the function of that
    // name.
    const ExploreReport report = velmora::explore(*book, explore);
    const BookNames& names = book->names();
    ScriptFiles files(options.scripts, options.source);
    // The three lists have the same type, so a swapped pair would compile; the order must be that
    // of the fields in FindingScripts. A braced list is evaluated left to right, so message
    // scripts are written first, then stuck, then loop.
    const FindingScripts scripts{writeScripts(files, "message", report.messages, names),
                                 writeScripts(files, "stuck", report.stuck, names),
                                 writeScripts(files, "loop", report.loops, names)};
    // The scripts are already written by now whichever format is chosen, since both reports quote
    // their paths.
    if (options.json) {
        printJson(console.out, report, options, names, scripts);
    } else {
        printText(console.out, report, options, names, scripts);
    }
}

}  // namespace

void addExploreCommand(CLI::App& app, const ToolConsole& console) {
    // The callback runs during app.parse, after this function has returned, so the lambda shares
    // ownership of the options that CLI11 fills in. The console is held by reference only and must
    // outlive the parse.
    auto options = std::make_shared<ExploreCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "explore", "Play a book many times at random and report what was seen and what was not");
    addSourceOption(*command, options->source);
    command->add_option("--runs", options->runs, "Number of play-throughs (default 1000)")
        ->check(CLI::Range(1, 100000000));
    command->add_option("--seed", options->seed, "Seed of the choices and rolls (default 1)");
    command->add_option("--steps", options->steps, "Most moves of one run (default 500)")
        ->check(CLI::Range(0, 1000000));
    command->add_option("--jobs", options->jobs, "Threads (default: one per core)")
        ->check(CLI::Range(1, 256));
    command->add_option("--scripts", options->scripts,
                        "Folder for the scripts that reproduce findings (default velmora-explore)");
    command->add_flag("--json", options->json, "Print the report as JSON");
    command->callback([options, &console] {
        runReportingFailures(console.err, "explore", [&] { runExplore(*options, console); });
    });
}

}  // namespace velmora
