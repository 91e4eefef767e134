// `velmora odds SRC [--max-states N] [--jobs N] [--json]`: the chance of reaching each ending from
// a fresh start, for a reader who chooses at random and one who chooses as well as possible
// (tools/explore/EndingOdds.h), over the state graph of `velmora verify`. Rolls are weighted
// exactly as the generator makes them. When the graph has more states than the bound, each
// chance is an interval that is certain, and the report says how much is still unexplored. On
// a complete graph a chance is one figure when both its ends round to it, else the interval.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/compiler/BookCompiler.h"
#include "tools/explore/EndingOdds.h"
#include "tools/explore/StateSearch.h"
#include "tools/velmora/ProgressBar.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

using json = nlohmann::ordered_json;

struct OddsOptions {
    std::filesystem::path source;
    std::size_t maxStates = 1000000;
    bool json = false;
    int jobs = 0;
};

std::string fourDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Four decimals rounded outwards, so that the printed interval holds the true one.
std::string fourDecimalsDown(double value) {
    return fourDecimals(std::floor(value * 1e4 + 1e-7) / 1e4);
}
std::string fourDecimalsUp(double value) {
    return fourDecimals(std::ceil(value * 1e4 - 1e-7) / 1e4);
}

// Whether the ends of a chance on a complete graph round to the same four decimals: then that
// is the chance, else only the interval, rounded outwards, is certain.
bool agree(double lower, double upper) {
    return fourDecimals(lower) == fourDecimals(upper);
}

std::string chanceText(double lower, double upper) {
    if (agree(lower, upper)) {
        return fourDecimals(lower);
    }
    return fourDecimalsDown(lower) + " to " + fourDecimalsUp(upper);
}

json intervalJson(double lower, double upper) {
    return {{"lower", std::stod(fourDecimalsDown(lower))},
            {"upper", std::stod(fourDecimalsUp(upper))}};
}

json chanceJson(double lower, double upper, bool complete) {
    if (complete && agree(lower, upper)) {
        return std::stod(fourDecimals(lower));
    }
    return intervalJson(lower, upper);
}

json endingJson(const EndingOdds& ending, const BookNames& names, bool complete) {
    return {{"paragraph", ending.paragraph},
            {"label", names.paragraphLabel(ending.paragraph)},
            {"random", chanceJson(ending.randomReader, ending.randomUpper, complete)},
            {"best", chanceJson(ending.bestReader, ending.bestUpper, complete)}};
}

void printBounds(std::ostream& to, const StateGraph& graph, const OddsReport& odds,
                 const BookNames& names, const std::filesystem::path& source) {
    to << "stopped at " << graph.maxStates << " states (--max-states), " << graph.searchedCount
       << " of them searched. Each chance is an interval that holds whatever the states not "
       << "searched lead to: from the chance of reaching the ending through searched states "
       << "alone to that of reaching it or a state not searched.\n"
       << "A reader choosing at random reaches a state not searched with chance "
       << fourDecimalsUp(odds.unexploredUpper) << ".\n";
    for (const EndingOdds& ending : odds.endings) {
        to << "  paragraph " << names.paragraphLabel(ending.paragraph) << ": random "
           << fourDecimalsDown(ending.randomReader) << " to " << fourDecimalsUp(ending.randomUpper)
           << ", best " << fourDecimalsDown(ending.bestReader) << " to "
           << fourDecimalsUp(ending.bestUpper) << "\n";
    }
    to << "To narrow them, search more states (--max-states); velmora verify " << source.string()
       << " --explain names the variables that multiply them.\n";
}

void runOdds(const OddsOptions& options, const ToolConsole& console) {
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    SearchOptions search;
    search.maxStates = options.maxStates;
    // Cut at the bound, the likeliest states first leave the least chance unexplored.
    search.order = SearchOrder::Likeliest;
    search.jobs = searchJobs(options.jobs);
    search.progress = searchProgressOnTerminal(console, options.maxStates);
    const VerifyReport report = verifyBook(*book, search);
    const StateGraph& graph = report.graph;
    const BookNames& names = book->names();
    const OddsReport odds = oddsReport(graph);
    if (options.json) {
        json endings = json::array();
        for (const EndingOdds& ending : odds.endings) {
            endings.push_back(endingJson(ending, names, graph.complete));
        }
        json out = {{"complete", graph.complete}, {"states", graph.stateCount}};
        if (!graph.complete) {
            out["maxStates"] = graph.maxStates;
            out["searched"] = graph.searchedCount;
            out["unexplored"] = std::stod(fourDecimalsUp(odds.unexploredUpper));
        }
        out["endings"] = endings;
        console.out << out.dump(2) << "\n";
        return;
    }
    if (!graph.complete) {
        printBounds(console.out, graph, odds, names, options.source);
        return;
    }
    console.out << graph.stateCount << " states. Chance of each ending from a fresh start, for a "
                << "reader choosing at random and for one choosing as well as possible.\n"
                << "Rolls are weighted as the generator makes them: of its 32768 numbers, a "
                << "twenty-sided die shows 1 to 8 in 1639 and 9 to 20 in 1638; a hundred-sided die "
                << "shows 1 to 68 in 328 and 69 to 100 in 327; a random value of n values is "
                << "the number modulo n, weighted the same way.\n";
    for (const EndingOdds& ending : odds.endings) {
        console.out << "  paragraph " << names.paragraphLabel(ending.paragraph) << ": random "
                    << chanceText(ending.randomReader, ending.randomUpper) << ", best "
                    << chanceText(ending.bestReader, ending.bestUpper) << "\n";
    }
}

}  // namespace

void addOddsCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<OddsOptions>();
    CLI::App* command = app.add_subcommand(
        "odds", "The chance of each ending, for a random reader and for the best choices");
    addSourceOption(*command, options->source);
    command
        ->add_option("--max-states", options->maxStates,
                     "Stop the search at this many states and give intervals (default 1000000)")
        ->check(CLI::Range(static_cast<std::size_t>(1), static_cast<std::size_t>(100000000)));
    command->add_flag("--json", options->json, "Print the odds as JSON");
    command
        ->add_option("--jobs", options->jobs,
                     "Reader sessions taking states apart side by side (default: one per core, "
                     "at most 2); the odds are the same for any")
        ->check(CLI::Range(1, 64));
    command->callback([options, &console] {
        runReportingFailures(console.err, "odds", [&] { runOdds(*options, console); });
    });
}

}  // namespace velmora
