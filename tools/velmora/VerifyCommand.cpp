// `velmora verify SRC [--max-states N] [--scripts DIR] [--json]`: searches every reader state
// reachable from a fresh start (tools/explore/StateSearch.h) and reports the paragraphs no
// state shows, the soft-locks (states that lead to no other paragraph and are no ending) and
// the messages building a page shows, each with the shortest `velmora play` script that
// reaches it; and whether the search was complete. Exit 1 when it found anything.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/compiler/BookCompiler.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/explore/ScriptFiles.h"
#include "tools/explore/StateSearch.h"
#include "tools/explore/StateSpread.h"
#include "tools/explore/StateTable.h"
#include "tools/velmora/ProgressBar.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

using json = nlohmann::ordered_json;

struct VerifyOptions {
    std::filesystem::path source;
    std::size_t maxStates = 1000000;
    std::filesystem::path scripts = "velmora-verify";
    bool json = false;
    bool explain = false;
    int jobs = 0;
};

// How many of the variables that multiply the states most --explain lists.
constexpr std::size_t kExplainedVariables = 12;

struct WrittenFinding {
    const StateFinding* finding;
    std::string kind;  // "soft-lock" or "message"
    std::string script;
};

std::vector<WrittenFinding> writeScripts(const VerifyReport& report, const VerifyOptions& options,
                                         const BookNames& names) {
    ScriptFiles files(options.scripts, options.source);
    std::vector<WrittenFinding> written;
    for (const StateFinding& lock : report.softLocks) {
        const std::string what = "gets stuck on paragraph " + names.paragraphLabel(lock.paragraph);
        written.push_back(
            {&lock, "soft-lock", files.write("soft-lock", what, lock.script).string()});
    }
    for (const StateFinding& message : report.messages) {
        const std::string what = "shows \"" + compiler::windows1252ToUtf8(message.text) +
                                 "\" on paragraph " + names.paragraphLabel(message.paragraph);
        written.push_back(
            {&message, "message", files.write("message", what, message.script).string()});
    }
    return written;
}

void printJson(std::ostream& to, const VerifyReport& report,
               const std::vector<WrittenFinding>& written, const BookNames& names,
               const json& spread) {
    json findings = json::array();
    for (const WrittenFinding& entry : written) {
        json finding = {{"kind", entry.kind},
                        {"paragraph", entry.finding->paragraph},
                        {"label", names.paragraphLabel(entry.finding->paragraph)}};
        if (!entry.finding->text.empty()) {
            finding["text"] = compiler::windows1252ToUtf8(entry.finding->text);
        }
        finding["steps"] = entry.finding->script.size();
        finding["script"] = entry.script;
        findings.push_back(finding);
    }
    const StateGraph& graph = report.graph;
    json out = {{"complete", graph.complete},        {"states", graph.stateCount},
                {"maxStates", graph.maxStates},      {"edges", graph.edgeCount},
                {"unreachable", report.unreachable}, {"findings", findings}};
    if (!graph.complete) {
        out["unfinished"] = report.unfinished;
    }
    if (!spread.is_null()) {
        out["explain"] = spread;
    }
    to << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

void printText(std::ostream& to, const VerifyReport& report,
               const std::vector<WrittenFinding>& written, const BookNames& names) {
    const StateGraph& graph = report.graph;
    if (graph.complete) {
        to << "complete: " << graph.stateCount << " states, " << graph.edgeCount
           << " moves, roll outcomes and drawn values\n";
    } else {
        to << "stopped at " << graph.maxStates << " states (--max-states): the findings "
           << "below hold, but there may be more\n";
    }
    to << (graph.complete ? "paragraphs in no state:" : "paragraphs in no state found so far:");
    for (int paragraph : report.unreachable) {
        to << " " << names.paragraphLabel(paragraph)
           << (paragraph == report.unreachable.back() ? "" : ",");
    }
    to << (report.unreachable.empty() ? " none" : "") << "\n";
    if (!graph.complete) {
        to << "paragraphs with states not yet searched (not proven free of soft-locks and "
              "messages):";
        for (int paragraph : report.unfinished) {
            to << " " << names.paragraphLabel(paragraph)
               << (paragraph == report.unfinished.back() ? "" : ",");
        }
        to << (report.unfinished.empty() ? " none" : "") << "\n";
    }
    for (const WrittenFinding& entry : written) {
        to << entry.kind << ": paragraph " << names.paragraphLabel(entry.finding->paragraph);
        if (!entry.finding->text.empty()) {
            to << ": \"" << compiler::windows1252ToUtf8(entry.finding->text) << "\"";
        }
        to << " (script " << entry.script << ")\n";
    }
}

std::string spreadLabel(const SpreadEntry& entry, const BookNames& names) {
    return entry.variable == kRestartSpread ? "restart points and their snapshots"
                                            : "variable " + names.variableLabel(entry.variable);
}

void printSpread(std::ostream& to, const StateSpread& spread, const BookNames& names) {
    to << "where the " << spread.states() << " states come from (the variables that multiply "
       << "them most: the states each accounts for, the paragraphs where it takes more than one "
       << "value, and the most values it takes on one):\n";
    for (const SpreadEntry& entry : spread.worst(kExplainedVariables)) {
        to << "  " << spreadLabel(entry, names) << ": "
           << static_cast<std::size_t>(entry.states + 0.5) << " states, " << entry.paragraphs
           << " paragraphs, up to " << entry.mostValues << " values (on paragraph "
           << names.paragraphLabel(entry.paragraphOfMost) << ")\n";
    }
}

json spreadJson(const StateSpread& spread, const BookNames& names) {
    json entries = json::array();
    for (const SpreadEntry& entry : spread.worst(kExplainedVariables)) {
        json item;
        if (entry.variable == kRestartSpread) {
            item["restartPoints"] = true;
        } else {
            item["variable"] = entry.variable;
        }
        item["label"] = spreadLabel(entry, names);
        item["states"] = static_cast<std::size_t>(entry.states + 0.5);
        item["paragraphs"] = entry.paragraphs;
        item["mostValues"] = entry.mostValues;
        item["paragraphOfMost"] = entry.paragraphOfMost;
        entries.push_back(item);
    }
    return entries;
}

void runVerify(const VerifyOptions& options, const ToolConsole& console) {
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    SearchOptions search;
    search.maxStates = options.maxStates;
    search.jobs = searchJobs(options.jobs);
    search.progress = searchProgressOnTerminal(console, options.maxStates);
    StateSpread spread;
    if (options.explain) {
        search.stored = [&spread](std::uint32_t, const ReaderSnapshot& snapshot,
                                  const BuildForcing&) { spread.add(snapshot); };
    }
    const VerifyReport report = verifyBook(*book, search);
    const BookNames& names = book->names();
    const std::vector<WrittenFinding> written = writeScripts(report, options, names);
    if (options.json) {
        printJson(console.out, report, written, names,
                  options.explain ? spreadJson(spread, names) : json());
    } else {
        printText(console.out, report, written, names);
        if (options.explain) {
            printSpread(console.out, spread, names);
        }
    }
    // A paragraph not reached by an incomplete search may yet be reachable: no finding.
    if ((report.graph.complete && !report.unreachable.empty()) || !written.empty()) {
        throw CLI::RuntimeError(kExitProblems);
    }
}

}  // namespace

void addVerifyCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<VerifyOptions>();
    CLI::App* command = app.add_subcommand(
        "verify",
        "Search every reachable reader state for unreachable pages, soft-locks and messages");
    addSourceOption(*command, options->source);
    command
        ->add_option("--max-states", options->maxStates,
                     "Stop the search at this many states (default 1000000)")
        ->check(CLI::Range(static_cast<std::size_t>(1), static_cast<std::size_t>(100000000)));
    command->add_option("--scripts", options->scripts,
                        "Folder for the scripts that reach the findings (default velmora-verify)");
    command->add_flag("--json", options->json, "Print the report as JSON");
    command->add_flag("--explain", options->explain,
                      "Also list the variables that multiply the states most");
    command
        ->add_option("--jobs", options->jobs,
                     "Reader sessions taking states apart side by side (default: one per core, "
                     "at most 2); the report is the same for any")
        ->check(CLI::Range(1, 64));
    command->callback([options, &console] {
        runReportingFailures(console.err, "verify", [&] { runVerify(*options, console); });
    });
}

}  // namespace velmora
